#pragma once
// Plain 2D segment geometry shared by the road layouts.
#include <cmath>

#include "platform/math/vector.h"

namespace furrow {

// Where segment a-b meets segment c-d: true with the fractions along each (`t` along a-b, `u`
// along c-d), false when they do not meet or run parallel.
inline bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float& t, float& u) {
  const Vector2 r = b - a, q = d - c;
  const float denom = r.x * q.y - r.y * q.x;
  if (std::fabs(denom) < 1e-9f) return false;
  const Vector2 ac = c - a;
  t = (ac.x * q.y - ac.y * q.x) / denom;
  u = (ac.x * r.y - ac.y * r.x) / denom;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

}  // namespace furrow
