#include "platform/geometry/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace furrow {

namespace {

// 0..1 from a lattice point, the same on every machine.
float Lattice(int seed, int32_t x, int32_t z) {
  uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h ^ (h >> 15)) * 0xC2B2AE3Du;
  h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
  h = (h ^ (h >> 13)) * 0x165667B1u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float Smooth(float t) { return t * t * (3 - 2 * t); }

float SmoothStep(float lo, float hi, float x) {
  if (hi <= lo) return x >= hi ? 1.0f : 0.0f;
  return Smooth(std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f));
}

// How far `p` lies outside the rectangle.
float OutsideBy(Vector2 lo, Vector2 hi, Vector2 p) {
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void Relief::Declare(Declaration<Relief>& d) {
  d.Field("seed", &Relief::seed)
      .Field("flatMin", &Relief::flatMin)
      .Field("flatMax", &Relief::flatMax)
      .Field("rise", &Relief::rise, Within(0.0f, 100000.0f))
      .Field("height", &Relief::height, Within(0.0f, 10000.0f))
      .Field("wavelength", &Relief::wavelength, Within(1.0f, 100000.0f));
}

float SmoothNoise(int seed, Vector2 p) {
  const float fx = std::floor(p.x), fz = std::floor(p.y);
  const auto x = static_cast<int32_t>(fx), z = static_cast<int32_t>(fz);
  const float tx = Smooth(p.x - fx), tz = Smooth(p.y - fz);
  const float a = Lattice(seed, x, z), b = Lattice(seed, x + 1, z);
  const float c = Lattice(seed, x, z + 1), e = Lattice(seed, x + 1, z + 1);
  return (a + (b - a) * tx) + ((c + (e - c) * tx) - (a + (b - a) * tx)) * tz;
}

float ReliefHeight(const Relief& relief, Vector2 p) {
  if (relief.height <= 0) return 0;
  const float out = OutsideBy(relief.flatMin, relief.flatMax, p);
  if (out <= 0) return 0;
  // Three octaves: broad hills, their shoulders, and a little roughness.
  const Vector2 q = p * (1 / relief.wavelength);
  const float hills = 0.57f * SmoothNoise(relief.seed, q) + 0.29f * SmoothNoise(relief.seed + 1, q * 2.03f) +
                      0.14f * SmoothNoise(relief.seed + 2, q * 4.1f);
  // The ground leaves the flat gently and the hills grow taller the farther out they stand, so
  // ridges behind ridges show above each other.
  const float rising = SmoothStep(0, relief.rise, out);
  const float farther = 0.55f + 0.45f * SmoothStep(relief.rise, 4 * relief.rise, out);
  return relief.height * rising * farther * (0.15f + 0.85f * hills);
}

}  // namespace furrow
