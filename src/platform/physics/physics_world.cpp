/*
 * Presents the simulation to the scene world as a service, a ground probe and a stepped system.
 * Queries, gravity and steps pass straight to the simulation; only the ground probe adds logic,
 * repeating ray casts to look past the asking object's own colliders.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/bullet/simulation.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace furrow {

PhysicsWorld::PhysicsWorld(World& world) : world_(world), sim_(std::make_unique<physics::Simulation>(world, *this)) {
  world_.SetService<PhysicsWorld>(this);
  world_.SetService<GroundProbe>(this);
  world_.AddSystem(this);
  // What already runs joins now; what starts later joins from its OnEnable.
  sim_->AdoptRunningComponents();
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveSystem(this);
  // Each service is cleared only if it still points here, so another instance that has taken over
  // the slot stays registered.
  if (world_.Service<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
  if (world_.Service<GroundProbe>() == this) world_.SetService<GroundProbe>(nullptr);
  sim_.reset();
}

Vector3 PhysicsWorld::gravity() const { return sim_->gravity(); }
void PhysicsWorld::SetGravity(Vector3 g) { sim_->SetGravity(g); }

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance, int layer_mask,
                           bool hit_triggers) {
  return sim_->Raycast(origin, direction, hit, max_distance, layer_mask, hit_triggers);
}

std::vector<Ref<Collider>> PhysicsWorld::SphereOverlap(Vector3 center, float radius, int layer_mask,
                                                       bool hit_triggers) {
  return sim_->SphereOverlap(center, radius, layer_mask, hit_triggers);
}

// A miss, or four hits in a row on the object's own parts, returns false and leaves `out`
// unchanged.
bool PhysicsWorld::GroundBelow(Vector3 from, float depth, const Transform* own, GroundPoint& out) {
  // Past the object's own colliders, a few times at most (a body, the implement under it).
  for (int tries = 0; tries < 4 && depth > 0; ++tries) {
    RaycastHit hit;
    if (!Raycast(from, {0, -1, 0}, hit, depth)) return false;
    const Transform* at = hit.transform.get();
    // Own parts are the object, its descendants and its ancestors; a sibling under the same parent
    // counts as ground.
    const bool own_part = own && at && (at == own || at->IsChildOf(*own) || own->IsChildOf(*at));
    if (!own_part) {
      out.point = hit.point;
      out.normal = hit.normal.y < 0 ? hit.normal * -1 : hit.normal;
      return true;
    }
    // The next ray starts 1 cm below the hit so that it does not find the same surface again. With
    // depth 2 and a hit at 0.5, the start drops by 0.51 and 1.49 remains.
    const float past = hit.distance + 0.01f;
    from.y -= past;
    depth -= past;
  }
  return false;
}

void PhysicsWorld::PhysicsStep(float dt) { sim_->Step(dt); }

}  // namespace furrow
