/*
 * Puts hinges into and out of the simulation as they are enabled and disabled, and reads their
 * angle and turning rate straight from the Bullet constraint. Both readings are 0 while there is
 * no constraint.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/math/scalar.h"
#include "platform/physics/bullet/simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

void JointLimits::Declare(Declaration<JointLimits>& d) {
  d.Field("min", &JointLimits::min)
      .Field("max", &JointLimits::max)
      .Field("bounciness", &JointLimits::bounciness)
      .Field("bounceMinVelocity", &JointLimits::bounceMinVelocity)
      .Field("contactDistance", &JointLimits::contactDistance);
}

void HingeJoint::Declare(Declaration<HingeJoint>& d) {
  d.Field("connectedBody", &HingeJoint::connectedBody)
      .Field("anchor", &HingeJoint::anchor)
      .Field("axis", &HingeJoint::axis)
      .Field("useLimits", &HingeJoint::useLimits)
      .Field("limits", &HingeJoint::limits)
      .Field("enableCollision", &HingeJoint::enableCollision);
}

void HingeJoint::OnEnable() {
  if (!physics_) physics_ = world().Service<PhysicsWorld>();
  if (physics_) physics_->sim_->Add(*this);
}

void HingeJoint::OnDisable() {
  if (physics_) physics_->sim_->Remove(*this);
}

float HingeJoint::angle() const {
  btHingeConstraint* c = physics::Simulation::BulletHinge(*this);
  return c ? c->getHingeAngle() * math::kRadToDeg : 0.0f;
}

float HingeJoint::velocity() const {
  const btHingeConstraint* c = physics::Simulation::BulletHinge(*this);
  if (!c) return 0;
  const btRigidBody& a = c->getRigidBodyA();
  const btRigidBody& b = c->getRigidBodyB();
  // Bullet hinges turn about the z axis of their frame, hence column 2. The frame is local to body
  // A, so A's rotation brings the axis into world space, where the angular velocities are given.
  const btVector3 axis = a.getCenterOfMassTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
  // With A turning at 1 rad/s about the axis and B still, this gives about 57.3 degrees per
  // second.
  return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * math::kRadToDeg;
}

}  // namespace furrow
