#pragma once
// Measuring sound in tests: frequency from zero crossings, loudness, the strength of one
// frequency (a single DFT bin), and how the energy of a stretch splits between frequency bands.
#include <algorithm>
#include <cmath>
#include <complex>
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

// The power spectrum of `n` samples of `s` from `first` (n a power of two), Hann windowed:
// bin k is k * rate / n hertz, up to n / 2.
inline std::vector<double> PowerSpectrum(const std::vector<float>& s, size_t first, size_t n) {
  std::vector<std::complex<double>> x(n);
  for (size_t i = 0; i < n && first + i < s.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(n));
    x[i] = w * s[first + i];
  }
  for (size_t i = 1, j = 0; i < n; ++i) {  // bit-reversed order
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * 3.141592653589793 / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
        x[i + k] = a + b;
        x[i + k + len / 2] = a - b;
      }
    }
  }
  std::vector<double> power(n / 2 + 1);
  for (size_t k = 0; k <= n / 2; ++k) power[k] = std::norm(x[k]);
  return power;
}

// The share of a spectrum's energy (from PowerSpectrum) between `lo` and `hi` hertz, in dB.
inline double BandShareDb(const std::vector<double>& power, int rate, double lo, double hi) {
  const double bin = static_cast<double>(rate) / (2.0 * static_cast<double>(power.size() - 1));
  double band = 0, total = 0;
  for (size_t k = 1; k < power.size(); ++k) {  // without the constant
    const double hz = static_cast<double>(k) * bin;
    total += power[k];
    if (hz >= lo && hz < hi) band += power[k];
  }
  return 10 * std::log10(std::max(band, 1e-30) / std::max(total, 1e-30));
}

}  // namespace furrow::test
