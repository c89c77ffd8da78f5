/*
 * Formats settings values as short text, rounding before the unit or the trimming is applied.
 */
#include "frontend/value_labels.h"

#include <cmath>
#include <cstdio>

namespace furrow {

std::string PercentLabel(float share) { return std::to_string(std::lround(share * 100)) + " %"; }

std::string DegreesLabel(float degrees) { return std::to_string(std::lround(degrees)) + "\xc2\xb0"; }

std::string NumberLabel(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(std::round(value * 100) / 100));
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zeros stop at the point, so 100 goes from "100.00" to "100." and then "100", keeping its
  // own zeros.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace furrow
