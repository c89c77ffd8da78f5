/*
 * Value types for 2D and 3D float vectors, with arithmetic that works component by component. The
 * operators return new values, and the compound forms assign the result of the plain ones, so each
 * formula lives in one place. Lengths, distances and unit vectors build on the same few products.
 * Default construction gives the zero vector.
 */
#pragma once
// Game-facing vectors: three (or two) 32-bit floats. Left-handed, y up, z forward, x right.
#include <cmath>

namespace furrow {

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact comparison of the floats, with no tolerance: results that differ by rounding are
  // unequal, and a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vector2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

// Division and the operators do no checks, so a zero divisor yields infinities or NaN; Normalized
// is the guarded way to get a direction.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;

  // There is no range check: 0 is x, 1 is y, and whatever else is passed reads or writes z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Avoids the square root, so it suits comparing lengths; compare it with a squared limit (length
  // 5 gives 25).
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  // Unit vector in the same direction; zero for a (near) zero vector.
  Vector3 Normalized() const {
    // At or below this length the division would mostly magnify rounding noise, so callers must
    // expect a zero vector instead of a unit one.
    float len = Length();
    return len > 1e-5f ? *this / len : Zero();
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Left-handed: Cross(Right, Up) = Forward... in this convention Cross(x, y) = z.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Operand order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives
    // (0,0,-1). Parallel inputs give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Linear interpolation with t clamped to 0..1.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // Steps from `current` toward `target` by at most `max_delta`, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float max_delta);
  // Angle between two directions in degrees (0..180).
  static float Angle(Vector3 a, Vector3 b);
  // Removes the part of `v` that runs along `normal`, which need not be unit length because the
  // dot product is divided by its squared length. For v (1,2,3) and normal (0,2,0) that is 4 / 4 =
  // 1, leaving (1,0,3). A near-zero normal returns `v` unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
};

}  // namespace furrow
