/*
 * Holds the wheel's side that faces the scene: its declared fields, joining and leaving the
 * simulation, and the pose of its visible model, built from the readings of the last step and the
 * current steerAngle.
 */
#include "platform/physics/physics_wheel.h"

#include <algorithm>

#include "platform/physics/bullet/simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

void PhysicsWheel::Declare(Declaration<PhysicsWheel>& d) {
  d.Field("mass", &PhysicsWheel::mass)
      .Field("radius", &PhysicsWheel::radius)
      .Field("suspensionDistance", &PhysicsWheel::suspensionDistance)
      .Field("spring", &PhysicsWheel::spring)
      .Field("damper", &PhysicsWheel::damper)
      .Field("targetPosition", &PhysicsWheel::targetPosition)
      .Field("forwardGrip", &PhysicsWheel::forwardGrip)
      .Field("sidewaysGrip", &PhysicsWheel::sidewaysGrip)
      .Field("wheelDampingRate", &PhysicsWheel::wheelDampingRate)
      .Field("motorTorque", &PhysicsWheel::motorTorque)
      .Field("brakeTorque", &PhysicsWheel::brakeTorque)
      .Field("steerAngle", &PhysicsWheel::steerAngle);
}

void PhysicsWheel::OnEnable() {
  // Without a record there is no reading yet, so the suspension starts fully extended.
  if (!record_) suspension_length_ = suspensionDistance;
  if (!physics_) physics_ = world().Service<PhysicsWorld>();
  if (physics_) physics_->sim_->Add(*this);
}

void PhysicsWheel::OnDisable() {
  if (physics_) physics_->sim_->Remove(*this);
}

void PhysicsWheel::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform& t = transform();
  const Quaternion frame = t.rotation();
  const float travel = std::max(suspensionDistance, 0.0f);
  // A length below 0 is drawn at the mount: with 0.3 m of travel, -0.05 becomes 0, and a wheel in
  // the air hangs at 0.3. Travel is kept at 0 or more because std::clamp needs ordered bounds.
  const float length = grounded_ ? std::clamp(suspension_length_, 0.0f, travel) : travel;
  position = t.position() + frame * Vector3::Down() * length;
  // Spin applies first, then steer, then the object's rotation, so the axle turns with the
  // steering.
  rotation = frame * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
             Quaternion::AngleAxis(spin_degrees_, Vector3::Right());
}

void PhysicsWheel::ConfigureVehicleSubsteps(float speed_threshold, int below, int above) {
  substep_threshold_ = speed_threshold;
  // At least one sub-step is kept: 0 or a negative count becomes 1.
  substeps_below_ = std::max(1, below);
  substeps_above_ = std::max(1, above);
}

}  // namespace furrow
