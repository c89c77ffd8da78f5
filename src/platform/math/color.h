/*
 * A small colour value type whose arithmetic treats alpha like any other channel. The operators do
 * not clamp, so results can leave 0..1: White() + Red() has r = 2 and a = 2.
 */
#pragma once
// Colours: red, green, blue, alpha, each 0..1.

namespace furrow {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // Component-wise interpolation, t clamped to 0..1.
  static Color Lerp(Color a, Color b, float t);

  // Alpha is scaled too: White() * 0.5f is half transparent, not an opaque grey.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // Exact float comparison, with no tolerance for rounding.
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace furrow
