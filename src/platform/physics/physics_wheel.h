#pragma once
// A vehicle wheel simulated by our own code on top of the rigid-body solver. Each physics step
// the vehicle's drivetrain writes a motor torque, a brake torque and a steer angle; the wheel
// reports its signed rpm, whether it touches the ground and the world pose of its visible
// model. Spin is integrated from motor torque, brake torque and the tyre's ground reaction, so
// rpm matches ground speed while rolling and rises above it when the torque exceeds grip.
//
// The wheel sits on a child object of a body; its suspension mount is that object's position.
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class PhysicsWheel final : public Component {
 public:
  // --- Tuning (scene data) -------------------------------------------------------------
  float mass = 20.0f;              // kg; with the radius gives the spin inertia
  float radius = 0.5f;             // m
  float suspensionDistance = 0.3f; // m of travel below the mount
  float spring = 35000.0f;         // N/m
  float damper = 4500.0f;          // N·s/m
  float targetPosition = 0.5f;     // 0..1 of the travel where the spring rests at zero force
  float forwardGrip = 1.0f;        // tyre friction coefficient along the wheel
  float sidewaysGrip = 1.0f;       // tyre friction coefficient across the wheel
  float wheelDampingRate = 0.25f;  // bearing damping, N·m·s

  // --- Commands for the next step (written by the drivetrain) --------------------------
  float motorTorque = 0;   // N·m, positive drives forward
  float brakeTorque = 0;   // N·m, >= 0
  float steerAngle = 0;    // degrees, positive turns right

  // --- Readings after the last step ------------------------------------------------------
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // World pose of the wheel's visible model: position and rotation (steer and spin included).
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // Sub-steps of the wheel maths: `below` steps per physics step under `speed_threshold` m/s,
  // `above` steps over it.
  void ConfigureVehicleSubsteps(float speed_threshold, int below, int above);

  static void Declare(Declaration<PhysicsWheel>& d);

 private:
  friend class WheelSolver;
  float rpm_ = 0;
  bool grounded_ = false;
  Vector3 pose_position_;
  Quaternion pose_rotation_;
  float substep_threshold_ = 5.0f;
  int substeps_below_ = 1;
  int substeps_above_ = 1;
};

}  // namespace furrow
