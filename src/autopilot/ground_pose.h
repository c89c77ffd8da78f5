#pragma once
// The autopilot plans on the ground plane: a point is (world x, world z) and a heading is the
// unit vector a vehicle faces. Yaw turns +z towards +x, so a vehicle facing +z has +x on its
// right; a positive curvature turns right.
#include <cmath>

#include "platform/math/vector.h"

namespace furrow {

struct GroundPose {
  Vector2 position;
  Vector2 forward{0, 1};  // unit length

  Vector2 right() const { return {forward.y, -forward.x}; }
  // `p` in this pose's frame: x to the right, y ahead.
  Vector2 ToLocal(Vector2 p) const {
    const Vector2 d = p - position;
    return {Vector2::Dot(d, right()), Vector2::Dot(d, forward)};
  }
  Vector2 ToWorld(Vector2 local) const { return position + right() * local.x + forward * local.y; }
};

inline Vector2 OnGround(Vector3 p) { return {p.x, p.z}; }
inline Vector3 FromGround(Vector2 p, float height = 0) { return {p.x, height, p.y}; }

// The heading of a yaw in degrees, and back.
inline Vector2 HeadingOfYaw(float yawDegrees) {
  const float r = yawDegrees * 3.14159265358979f / 180.0f;
  return {std::sin(r), std::cos(r)};
}
inline float YawOfHeading(Vector2 forward) { return std::atan2(forward.x, forward.y) * 180.0f / 3.14159265358979f; }

inline Vector2 Normalized(Vector2 v) {
  const float length = v.Length();
  return length > 1e-6f ? v / length : Vector2{0, 1};
}

}  // namespace furrow
