#include "platform/physics/physics_world.h"

#include "platform/physics/bullet/simulation.h"
#include "platform/scene/world.h"

namespace furrow {

PhysicsWorld::PhysicsWorld(World& world) : world_(world), sim_(std::make_unique<physics::Simulation>(world, *this)) {
  world_.SetService<PhysicsWorld>(this);
  world_.AddSystem(this);
  // What already runs joins now; what starts later joins from its OnEnable.
  sim_->AdoptRunningComponents();
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveSystem(this);
  if (world_.Service<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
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

void PhysicsWorld::PhysicsStep(float dt) { sim_->Step(dt); }

}  // namespace furrow
