#pragma once
// A seedable random source. Headless runs seed it from --seed so that runs repeat exactly.
#include <cstdint>

namespace furrow {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // Uniform float in [min, max] (both ends inclusive as far as float allows).
  float Range(float min, float max);
  // Uniform integer in [min, max) (max exclusive); returns min when max <= min.
  int Range(int min, int max);
  // Uniform float in [0, 1).
  float Value();

 private:
  uint64_t Next();
  uint64_t state_[2] = {};
};

}  // namespace furrow
