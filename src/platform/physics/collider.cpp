/*
 * Connects colliders to the physics simulation and names the fields scene data can set. Enabling a
 * collider finds the world's PhysicsWorld and adds the collider to its simulation; disabling it
 * removes it again. The shape types pick up isTrigger by inheriting the base declaration.
 */
#include "platform/physics/collider.h"

#include "platform/physics/bullet/simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

void Collider::Declare(Declaration<Collider>& d) { d.Field("isTrigger", &Collider::isTrigger); }

void Collider::OnEnable() {
  // The pointer is kept after the first success. While it is null each enable looks again, and
  // both callbacks otherwise do nothing.
  if (!physics_) physics_ = world().Service<PhysicsWorld>();
  if (physics_) physics_->sim_->Add(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->sim_->Remove(*this);
}

// The record is checked before its carrier, so an unsimulated collider and a static one both give
// nullptr.
RigidBody* Collider::attachedRigidbody() const {
  return record_ && record_->carrier ? record_->carrier->body : nullptr;
}

void BoxCollider::Declare(Declaration<BoxCollider>& d) {
  d.Inherit<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void SphereCollider::Declare(Declaration<SphereCollider>& d) {
  d.Inherit<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Declare(Declaration<CapsuleCollider>& d) {
  d.Inherit<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Declare(Declaration<MeshCollider>& d) {
  d.Inherit<Collider>().Field("convex", &MeshCollider::convex);
}

}  // namespace furrow
