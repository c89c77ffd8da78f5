#pragma once
// A vehicle wheel simulated by our own code on top of the rigid-body solver. Each physics step
// the vehicle's drivetrain writes a motor torque, a brake torque and a steer angle; the wheel
// reports its signed rpm, whether it touches the ground and the world pose of its visible
// model. Spin is integrated from motor torque, brake torque and the tyre's ground reaction, so
// rpm matches ground speed while rolling and rises above it when the torque exceeds grip.
//
// The wheel sits on a child object of a body; its suspension mount is that object's position,
// and the object's own axes give the suspension direction (down) and the rolling direction
// (forward). See docs/physics.md for the model.
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Collider;
class PhysicsWorld;
namespace physics {
struct WheelRecord;
class Simulation;
class WheelSolver;
}  // namespace physics

class PhysicsWheel final : public Component {
 public:
  // --- Tuning (scene data) -------------------------------------------------------------
  float mass = 20.0f;              // kg; with the radius gives the spin inertia
  float radius = 0.5f;             // m
  float suspensionDistance = 0.3f; // m of travel below the mount
  float spring = 35000.0f;         // N/m
  float damper = 4500.0f;          // N·s/m
  float targetPosition = 0.5f;     // 0..1 of the travel where the spring rests at zero force
                                   // (1: fully extended, 0: at the bump stop)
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

  // Spin inertia, kg·m² (a solid disc: mass · radius² / 2).
  float inertia() const { return 0.5f * mass * radius * radius; }
  // Distance from the mount to the wheel centre at the last ground check, m: 0 at the bump
  // stop, suspensionDistance fully extended (also in the air); below 0 means sunk past the stop.
  float suspensionLength() const { return suspension_length_; }
  // Load on the tyre, N (spring, damper and bump stop).
  float normalForce() const { return normal_force_; }
  // Surface speed minus ground speed along the wheel, m/s: above 0 the wheel spins, below 0
  // it skids. Sideways: the contact's speed across the wheel, m/s (positive to the right).
  float forwardSlip() const { return forward_slip_; }
  float sidewaysSlip() const { return sideways_slip_; }
  // The wheel's spin is held by its brake (rpm 0 while the tyre holds or slides).
  bool isLocked() const { return locked_; }
  // What the wheel stands on: the point, the surface normal, the collider, and the triangle of
  // a mesh collider (-1 otherwise). Empty while in the air.
  Vector3 groundPoint() const { return ground_point_; }
  Vector3 groundNormal() const { return ground_normal_; }
  Collider* groundCollider() const { return ground_collider_.get(); }
  int groundTriangle() const { return ground_triangle_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<PhysicsWheel>& d);

 private:
  friend class physics::Simulation;
  friend class physics::WheelSolver;
  PhysicsWorld* physics_ = nullptr;
  physics::WheelRecord* record_ = nullptr;

  float rpm_ = 0;
  bool grounded_ = false;
  bool locked_ = false;
  float suspension_length_ = 0;
  float normal_force_ = 0;
  float forward_slip_ = 0;
  float sideways_slip_ = 0;
  float spin_degrees_ = 0;    // visible model's turn about its axle
  float applied_steer_ = 0;   // steer angle of the last step, degrees
  Vector3 ground_point_, ground_normal_;
  Ref<Collider> ground_collider_;
  int ground_triangle_ = -1;
  float substep_threshold_ = 5.0f;
  int substeps_below_ = 1;
  int substeps_above_ = 1;
};

}  // namespace furrow
