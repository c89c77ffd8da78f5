// Ray casts and sphere overlaps. Both see the scene as of the last step plus whatever was
// added or enabled since (a collider enabled this frame is found at once).
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/ray_hits.h"
#include "platform/physics/bullet/simulation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace furrow::physics {

namespace {

bool Accepts(const ColliderRecord& c, int layer_mask, bool hit_triggers) {
  if (c.fields.trigger && !hit_triggers) return false;
  const int layer = c.collider->sceneObject().layer;
  return layer >= 0 && layer < 32 && (layer_mask & (1 << layer)) != 0;
}

// Whether a query may touch this object at all: a body's colliders are looked at one by one
// once it is hit; a static or trigger collider must be on the mask (and a trigger wanted).
bool QueryMayTouch(const btCollisionObject* object, int layer_mask, bool hit_triggers) {
  const Proxy* p = ProxyOf(object);
  if (!p) return false;
  if (p->kind == ProxyKind::Body) return true;
  return p->collider && Accepts(*p->collider, layer_mask, hit_triggers);
}

class QueryRay final : public IdentifyingRay {
 public:
  QueryRay(const btVector3& from, const btVector3& to, int layer_mask, bool hit_triggers)
      : IdentifyingRay(from, to), mask_(layer_mask), triggers_(hit_triggers) {}

  bool Wants(const btCollisionObject* object) const override { return QueryMayTouch(object, mask_, triggers_); }
 private:
  bool AcceptsHit(const ColliderHit& hit) const override {
    return hit.collider && Accepts(*hit.collider, mask_, triggers_);
  }
  int mask_;
  bool triggers_;
};

class SphereTouches final : public btCollisionWorld::ContactResultCallback {
 public:
  SphereTouches(const btCollisionObject* probe, int layer_mask, bool hit_triggers)
      : probe_(probe), mask_(layer_mask), triggers_(hit_triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryMayTouch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool first_is_probe = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = first_is_probe ? w1 : w0;
    const int index = first_is_probe ? index1 : index0;
    const ColliderHit hit = IdentifyHit(other->getCollisionObject(), index);
    if (hit.collider && Accepts(*hit.collider, mask_, triggers_)) found.push_back(hit.collider);
    return 0;
  }

  std::vector<const ColliderRecord*> found;

 private:
  const btCollisionObject* probe_;
  int mask_;
  bool triggers_;
};

// How far along a (unit) ray it leaves the box, or -1 when it never passes through it.
btScalar ExitDistance(const btVector3& origin, const btVector3& dir, const btVector3& lo, const btVector3& hi) {
  btScalar enter = 0, exit = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return -1;
      continue;
    }
    btScalar t0 = (lo[i] - origin[i]) / dir[i], t1 = (hi[i] - origin[i]) / dir[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return -1;
  }
  return exit;
}

}  // namespace

bool Simulation::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance, int layer_mask,
                         bool hit_triggers) {
  Refresh();
  const btVector3 from = ToBt(origin);
  btVector3 dir = ToBt(direction);
  const btScalar length = dir.length();
  if (!(length > 1e-9f) || !Finite(from) || !Finite(dir) || !(max_distance > 0)) return false;
  dir /= length;
  // Bullet's ray needs an end: an endless (or very long) ray ends just past the world's bounds,
  // which keeps the hit fraction precise.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  const btScalar exit = ExitDistance(from, dir, lo, hi);
  if (exit < 0) return false;
  const btScalar reach = std::min<btScalar>(max_distance, exit + 1);
  const btVector3 to = from + dir * reach;
  QueryRay ray(from, to, layer_mask, hit_triggers);
  dynamics_->rayTest(from, to, ray);
  if (!ray.hasHit() || !ray.collider) return false;
  const ColliderRecord& c = *ray.collider;
  hit.point = FromBt(ray.m_hitPointWorld);
  hit.normal = FromBt(ray.m_hitNormalWorld.safeNormalize());
  hit.distance = ray.m_closestHitFraction * reach;
  hit.triangleIndex = ray.triangle;
  hit.collider = c.collider;
  if (c.carrier) {
    hit.rigidbody = c.carrier->body;
    hit.transform = &c.carrier->body->transform();
  } else {
    hit.rigidbody = nullptr;
    hit.transform = &c.collider->transform();
  }
  return true;
}

std::vector<Ref<Collider>> Simulation::SphereOverlap(Vector3 center, float radius, int layer_mask,
                                                     bool hit_triggers) {
  Refresh();
  std::vector<Ref<Collider>> out;
  const btVector3 at = ToBt(center);
  if (!(radius >= 0) || !std::isfinite(radius) || !Finite(at)) return out;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  SphereTouches touches(&probe, layer_mask, hit_triggers);
  dynamics_->contactTest(&probe, touches);
  std::vector<const ColliderRecord*>& found = touches.found;
  std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->seq < b->seq; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  out.reserve(found.size());
  for (const ColliderRecord* c : found) out.emplace_back(c->collider);
  return out;
}

}  // namespace furrow::physics
