/*
 * Gives game code one interface to a body whether or not it is being simulated. Each call asks
 * Simulation for the Bullet body: when there is one, reads and writes go straight to it; otherwise
 * they use the object's own fields, which hold the request until simulation begins. Enabling hands
 * the body to the simulation and disabling takes it out, and the three force calls all funnel into
 * Accumulate.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/bullet/simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

using physics::FromBt;
using physics::Simulation;
using physics::ToBt;

void RigidBody::Declare(Declaration<RigidBody>& d) {
  d.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("centerOfMass", &RigidBody::centerOfMass)
      .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("sleepThreshold", &RigidBody::sleepThreshold)
      .Op("WakeUp", &RigidBody::WakeUp)
      .Op("Sleep", &RigidBody::Sleep);
}

// The service is looked up once and kept for later enables. Without a PhysicsWorld the body stays
// unsimulated, and the next enable looks again.
void RigidBody::OnEnable() {
  if (!physics_) physics_ = world().Service<PhysicsWorld>();
  if (physics_) physics_->sim_->Add(*this);
}

void RigidBody::OnDisable() {
  if (physics_) physics_->sim_->Remove(*this);
}

Vector3 RigidBody::velocity() const {
  if (const btRigidBody* rb = Simulation::BulletBody(*this)) return FromBt(rb->getLinearVelocity());
  return velocity_;
}

// A simulated kinematic body ignores this, since its velocity follows from where it is moved. The
// activate call matters because Bullet does not move a sleeping body, whatever velocity it is
// given.
void RigidBody::SetVelocity(Vector3 v) {
  if (btRigidBody* rb = Simulation::BulletBody(*this)) {
    if (isKinematic) return;
    rb->setLinearVelocity(ToBt(v));
    rb->activate();
  } else {
    velocity_ = v;
  }
}

Vector3 RigidBody::angularVelocity() const {
  if (const btRigidBody* rb = Simulation::BulletBody(*this)) return FromBt(rb->getAngularVelocity());
  return angular_velocity_;
}

void RigidBody::SetAngularVelocity(Vector3 w) {
  if (btRigidBody* rb = Simulation::BulletBody(*this)) {
    if (isKinematic) return;
    rb->setAngularVelocity(ToBt(w));
    rb->activate();
  } else {
    angular_velocity_ = w;
  }
}

Vector3 RigidBody::worldCenterOfMass() const {
  if (const btRigidBody* rb = Simulation::BulletBody(*this)) return FromBt(rb->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass);
}

// Linear velocity plus spin cross lever arm: spinning at (0, 2, 0) with no linear motion, a point
// 1 m along +x from the centre of mass moves at (0, 0, -2).
Vector3 RigidBody::GetPointVelocity(Vector3 world_point) const {
  return velocity() + Vector3::Cross(angularVelocity(), world_point - worldCenterOfMass());
}

void RigidBody::Accumulate(Vector3 linear, Vector3 angular, bool at_once) {
  if (btRigidBody* rb = Simulation::BulletBody(*this)) {
    if (at_once) {
      rb->applyCentralImpulse(ToBt(linear));
      rb->applyTorqueImpulse(ToBt(angular));
    } else {
      // Bullet keeps these until the end of its next step.
      rb->applyCentralForce(ToBt(linear));
      rb->applyTorque(ToBt(angular));
    }
    rb->activate();
    return;
  }
  // Added rather than assigned, so several calls made before the body is simulated all count.
  if (at_once) {
    pending_impulse_ += linear;
    pending_angular_ += angular;
  } else {
    pending_force_ += linear;
    pending_torque_ += angular;
  }
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  const bool per_mass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const bool at_once = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  // Multiplying by mass cancels the solver's division by it: an Acceleration of 2 on a 500 kg body
  // becomes a force of 1000 N.
  Accumulate(per_mass ? force * mass : force, Vector3(), at_once);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 world_position, ForceMode mode) {
  const bool per_mass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const bool at_once = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const Vector3 f = per_mass ? force * mass : force;
  // The torque comes from the already scaled force, so push and turn agree in every mode. A lever
  // of (0, 0, 2) and a force of (0, 10, 0) give a torque of (-20, 0, 0).
  Accumulate(f, Vector3::Cross(world_position - worldCenterOfMass(), f), at_once);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  const bool per_inertia = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const bool at_once = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  Vector3 t = torque;
  // Bullet stores the inverse inertia tensor, so it is inverted back here. A body with zero
  // inverse mass has no tensor to invert, hence the check.
  if (per_inertia) {
    // The torque that gives this angular acceleration (or change) about these axes.
    if (const btRigidBody* rb = Simulation::BulletBody(*this); rb && rb->getInvMass() > 0)
      t = FromBt(rb->getInvInertiaTensorWorld().inverse() * ToBt(torque));
    else
      t = torque * mass;
  }
  Accumulate(Vector3(), t, at_once);
}

// Only recorded here; a second call before the step replaces the first.
void RigidBody::MovePosition(Vector3 position) { move_position_ = position; }
void RigidBody::MoveRotation(Quaternion rotation) { move_rotation_ = rotation.Normalized(); }

void RigidBody::Sleep() {
  if (btRigidBody* rb = Simulation::BulletBody(*this)) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
  } else {
    sleep_request_ = true;
  }
}

void RigidBody::WakeUp() {
  // Forced, because a plain activate() skips static and kinematic bodies.
  if (btRigidBody* rb = Simulation::BulletBody(*this)) rb->activate(true);
  else sleep_request_ = false;
}

bool RigidBody::IsSleeping() const {
  // A body that Bullet has merely marked as ready to sleep still counts as awake.
  if (const btRigidBody* rb = Simulation::BulletBody(*this)) return rb->getActivationState() == ISLAND_SLEEPING;
  return sleep_request_;
}

}  // namespace furrow
