#pragma once
// Telling which of our colliders a Bullet ray or contact touched: a body's compound reports the
// child it hit, a triangle mesh the triangle.
#include "platform/physics/bullet/records.h"

namespace furrow::physics {

struct ColliderHit {
  const ColliderRecord* collider = nullptr;
  int triangle = -1;
};

// `index`: Bullet's shape index for the hit (a compound's child, a triangle mesh's triangle),
// or -1 when it gave none.
inline ColliderHit IdentifyHit(const btCollisionObject* object, int index) {
  ColliderHit hit;
  const Proxy* proxy = ProxyOf(object);
  if (!proxy) return hit;
  if (proxy->kind == ProxyKind::Body) {
    const auto& solids = proxy->body->children;
    if (index >= 0 && index < static_cast<int>(solids.size())) hit.collider = solids[static_cast<size_t>(index)];
    else if (solids.size() == 1) hit.collider = solids.front();
    return hit;
  }
  hit.collider = proxy->collider;
  if (hit.collider && hit.collider->built.triangleMesh) hit.triangle = index;
  return hit;
}

inline ColliderHit IdentifyRayHit(const btCollisionWorld::LocalRayResult& r) {
  return IdentifyHit(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
}

// The closest ray hit that a subclass accepts, with the collider and triangle it touched (read
// while Bullet's shape info is valid, inside the callback).
class IdentifyingRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    const ColliderHit hit = IdentifyRayHit(r);
    if (!AcceptsHit(hit)) return m_closestHitFraction;  // look on
    collider = hit.collider;
    triangle = hit.triangle;
    return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
  }

  const ColliderRecord* collider = nullptr;
  int triangle = -1;

 protected:
  virtual bool AcceptsHit(const ColliderHit&) const { return true; }
};

}  // namespace furrow::physics
