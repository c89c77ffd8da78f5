#pragma once
// Measuring sound in tests: frequency from zero crossings, loudness, and the strength of one
// frequency (a single DFT bin).
#include <cmath>
#include <vector>

namespace furrow::test {

// Mean frequency of the part of `s` louder than `threshold`, from its upward zero crossings.
inline double MeasureFrequency(const std::vector<float>& s, int rate, float threshold = 0.02f) {
  size_t first = 0, last = s.size();
  while (first < s.size() && std::fabs(s[first]) < threshold) ++first;
  while (last > first && std::fabs(s[last - 1]) < threshold) --last;
  double first_cross = -1, last_cross = -1;
  int crossings = 0;
  for (size_t i = first + 1; i < last; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (first_cross < 0) first_cross = at;
      last_cross = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) / ((last_cross - first_cross) / rate);
}

inline double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Magnitude of the component at `hz` over the whole of `s`.
inline double Strength(const std::vector<float>& s, int rate, double hz) {
  double re = 0, im = 0;
  const double w = 2 * 3.141592653589793 * hz / rate;
  for (size_t i = 0; i < s.size(); ++i) {
    re += s[i] * std::cos(w * static_cast<double>(i));
    im -= s[i] * std::sin(w * static_cast<double>(i));
  }
  return std::sqrt(re * re + im * im) / static_cast<double>(s.size());
}

}  // namespace furrow::test
