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

// Where a ray from `from` to `to` enters a box of half extents `half` posed at `pose`: the
// fraction along the ray and the world normal of the face it enters. False when it misses or
// starts inside.
bool EnterBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
              btScalar& fraction, btVector3& normal);

// The closest ray hit that a subclass accepts, with the collider and triangle it touched (read
// while Bullet's shape info is valid, inside the callback).
//
// Box colliders that stand on their own (the ground, walls, static props) are intersected here
// exactly instead of by Bullet's general convex ray cast, whose error grows with the shape's
// size: against a ground box a few kilometres long it reported the top face decimetres off, or
// missed it.
class IdentifyingRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  bool needsCollision(btBroadphaseProxy* proxy) const final {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Wants(object)) return false;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;  // Bullet's own test
    const auto* box = static_cast<const btBoxShape*>(shape);
    btScalar fraction = 0;
    btVector3 normal;
    if (!EnterBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld,
                  fraction, normal))
      return false;
    if (fraction > m_closestHitFraction) return false;
    const ColliderHit hit = IdentifyHit(object, -1);
    if (!AcceptsHit(hit)) return false;
    // The broadphase asks through a const interface; the hit is this callback's own result.
    auto& self = const_cast<IdentifyingRay&>(*this);
    self.m_closestHitFraction = fraction;
    self.m_collisionObject = object;
    self.m_hitNormalWorld = normal;
    self.m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
    self.collider = hit.collider;
    self.triangle = hit.triangle;
    return false;
  }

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
  // Which collision objects the ray may hit at all.
  virtual bool Wants(const btCollisionObject* object) const = 0;
  // Whether a hit on this collider counts.
  virtual bool AcceptsHit(const ColliderHit&) const { return true; }
};

}  // namespace furrow::physics
