#pragma once
// A simulated body. The colliders on its object and on every child object below it (down to a
// deeper body) make up its shape; without a body above them colliders are static. After each
// physics step the body's pose is written to its transform; a transform moved by game code
// (a teleport) moves the body at the next step, keeping its velocity.
//
// Fields are read at every step, so game code may change them at any time (a detached implement
// gets mass 500, drag 1 and angular drag 1 right after adding its new body).
#include <optional>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class PhysicsWorld;
namespace physics {
struct BodyRecord;
class Simulation;
}  // namespace physics

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,           // N (N·m), spread over the next physics step
  Acceleration,    // m/s² (rad/s²) over the next step, whatever the mass
  Impulse,         // N·s (N·m·s), at once
  VelocityChange,  // m/s (rad/s), at once, whatever the mass
};

class RigidBody final : public Component {
 public:
  float mass = 1.0f;          // kg
  float drag = 0.0f;          // linear damping, 1/s: velocity shrinks by 1 / (1 + drag·dt) per step
  float angularDrag = 0.05f;  // angular damping, 1/s
  Vector3 centerOfMass;       // in the object's local frame
  // Set: the centre of mass is the middle of the body's colliders (weighted by volume) and
  // `centerOfMass` is not used, as for a body made at run time around an off-centre shape.
  bool automaticCenterOfMass = false;
  bool useGravity = true;     // gravity is 9.81 m/s² down -y
  bool isKinematic = false;   // moved only by its transform, MovePosition and MoveRotation
  // Kinetic energy per kilogram (J/kg) under which a resting body may fall asleep after a
  // while; 0 keeps it awake for ever.
  float sleepThreshold = 0.005f;

  // World velocities: m/s, and rad/s about the world axes.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  // Centre of mass in world space, and the velocity of a world point riding on the body.
  Vector3 worldCenterOfMass() const;
  Vector3 GetPointVelocity(Vector3 world_point) const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 world_position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);  // world axes

  // The body goes there at the next step. A kinematic body travels with the velocity that takes
  // it there (pushing what is in the way); a dynamic one is placed there, keeping its velocity.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<RigidBody>& d);

 private:
  friend class physics::Simulation;
  void Accumulate(Vector3 linear, Vector3 angular, bool at_once);

  PhysicsWorld* physics_ = nullptr;
  physics::BodyRecord* record_ = nullptr;  // while simulated
  // What game code asked for while the body was not simulated yet (or between steps).
  Vector3 velocity_, angular_velocity_;
  Vector3 pending_force_, pending_torque_;      // for the next step
  Vector3 pending_impulse_, pending_angular_;   // velocity changes due at the next step
  std::optional<Vector3> move_position_;
  std::optional<Quaternion> move_rotation_;
  bool sleep_request_ = false;
};

}  // namespace furrow
