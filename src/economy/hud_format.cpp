/*
 * Prints through a 48-character buffer, which holds even the largest float's 39 digits with sign,
 * point, decimal and terminator.
 */
#include "economy/hud_format.h"

#include <cstdio>

namespace furrow {

std::string OneDecimal(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

}  // namespace furrow
