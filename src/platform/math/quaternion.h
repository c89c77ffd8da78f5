#pragma once
// Rotations. Euler angles are in degrees and apply z first, then x, then y; a positive angle
// about y turns +z toward +x, about x turns +z toward -y (pitch down), about z turns +x toward +y.
#include "platform/math/vector.h"

namespace furrow {

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(float x_deg, float y_deg, float z_deg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The rotation that turns +z to `forward` with its up as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to 0..1
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float max_degrees);
  static float Angle(Quaternion a, Quaternion b);  // degrees, 0..180
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // Euler angles in degrees, each in 0..360, in the order convention above.
  Vector3 EulerAngles() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  Quaternion Normalized() const;

  Quaternion operator*(Quaternion o) const;  // this rotation after o
  Vector3 operator*(Vector3 v) const;        // rotates v
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace furrow
