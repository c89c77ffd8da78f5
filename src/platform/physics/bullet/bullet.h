#pragma once
// The one place the physics internals include Bullet from, with conversions between the game's
// maths types and Bullet's. The game's numbers pass straight through: its quaternion maths is
// the usual one (see quaternion.cpp), so no axis or sign changes are needed.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/transform.h"

// We link Debian's single-precision build (bullet.pc); a double-precision header here would
// silently mismatch every Bullet struct.
static_assert(sizeof(btScalar) == sizeof(float), "compile against the single-precision Bullet build");

namespace furrow::physics {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The world pose of a transform (scale is left out: shapes carry it).
inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

inline bool Finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace furrow::physics
