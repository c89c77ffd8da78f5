/*
 * Vector3 helpers kept out of the header because they lean on the scalar helpers or guard against
 * degenerate lengths.
 */
#include "platform/math/vector.h"

#include <algorithm>

#include "platform/math/scalar.h"

namespace furrow {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * math::Clamp01(t); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float max_delta) {
  Vector3 to = target - current;
  float dist = to.Length();
  // The zero test matters when max_delta is negative: dividing by a zero dist would give NaN.
  if (dist <= max_delta || dist == 0.0f) return target;
  return current + to / dist * max_delta;
}

float Vector3::Angle(Vector3 a, Vector3 b) {
  float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos returns NaN.
  float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * math::kRadToDeg;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
  float sq = normal.SqrLength();
  if (sq < 1e-15f) return v;
  return v - normal * (Dot(v, normal) / sq);
}

}  // namespace furrow
