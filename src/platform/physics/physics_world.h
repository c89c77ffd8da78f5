#pragma once
// The physics of one World: constructing it attaches it (as the world's PhysicsWorld service
// and as the world system that steps after every component's FixedUpdate), destroying it
// detaches it. Create it after the World and destroy it before:
//
//   World world;
//   PhysicsWorld physics(world);
//
// Each step it takes up what game code changed (new, removed, enabled and disabled bodies,
// colliders, joints and wheels; moved transforms; changed fields), runs the wheels and the
// solver, writes the bodies' poses to their transforms and then delivers the step's collision
// and trigger events to the components of both objects. It is the world's GroundProbe too.
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/ground_probe.h"
#include "platform/scene/handle.h"
#include "platform/scene/world_system.h"

namespace furrow {

class World;
class Collider;
class RigidBody;
class Transform;
class HingeJoint;
class PhysicsWheel;
namespace physics {
class Simulation;
}

// Layer masks for queries: bit n selects the objects on layer n.
namespace layers {
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kAll = -1;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
inline constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace layers

struct RaycastHit {
  Vector3 point;
  Vector3 normal;      // of the surface hit, facing the ray's origin
  float distance = 0;  // from the origin along the ray
  int triangleIndex = -1;  // triangle t of a mesh collider (vertices 3t, 3t+1, 3t+2), else -1
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;  // the body the collider is part of; empty when static
  Ref<Transform> transform;  // the body's transform, or the static collider's
};

class PhysicsWorld final : public WorldSystem, public GroundProbe {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kGravity = 9.81f;  // m/s², down -y

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // The closest collider along a ray from `origin` in `direction` (need not be unit length)
  // up to `max_distance`, on the layers of `layer_mask`; triggers only when asked.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance = kInfinity,
               int layer_mask = layers::kDefaultRaycastLayers, bool hit_triggers = false);
  // Every collider that touches or lies within the sphere, on the layers of `layer_mask`,
  // triggers included unless told otherwise. In the order the colliders were added.
  std::vector<Ref<Collider>> SphereOverlap(Vector3 center, float radius, int layer_mask = layers::kAll,
                                           bool hit_triggers = true);

  // The solid ground below a point, past the colliders of `own` (GroundProbe).
  bool GroundBelow(Vector3 from, float depth, const Transform* own, GroundPoint& out) override;

  void PhysicsStep(float dt) override;

 private:
  friend class RigidBody;
  friend class Collider;
  friend class HingeJoint;
  friend class PhysicsWheel;

  World& world_;
  std::unique_ptr<physics::Simulation> sim_;
};

}  // namespace furrow
