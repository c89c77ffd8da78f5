#pragma once
// The physics wheel on Bullet. Before each internal step (Bullet's pre-tick callback, so the
// wheels act on the same step's velocities rather than a step late) every awake vehicle:
//  1. casts one ray per wheel down its suspension (skipping its own body, what is hinged to it
//     and trigger volumes) and reads the hit collider and triangle;
//  2. pushes with each spring and damper (the damper implicit, so stiff settings stay stable);
//  3. integrates each wheel's spin from motor, bearing and brake in sub-steps, and solves the
//     rolling contact (wheel inertia against the chassis) by Gauss-Seidel on a prediction of
//     the chassis velocity, clamped by the tyre's grip;
//  4. hands the bump stops, side grip and locked wheels to the solver as tyre rows.
// After the step it publishes the readings and keeps the anchors that stop a parked vehicle
// from creeping.
#include <memory>
#include <vector>

#include "platform/physics/bullet/records.h"
#include "platform/physics/bullet/tyre_solver.h"

namespace furrow::physics {

struct WheelRecord {
  PhysicsWheel* wheel = nullptr;
  long seq = 0;
  BodyRecord* carrier = nullptr;
  PoseStamp stamp;
  bool stamped = false;
  // The wheel object's pose in the carrier's body frame: mount point and axes (right, up, forward).
  btVector3 mount{0, 0, 0};
  btMatrix3x3 basis = btMatrix3x3::getIdentity();

  btScalar omega = 0;  // spin, rad/s, positive rolling forward
  bool locked = false;

  // Ground contact found this step (only valid from the ground check to the end of the step).
  bool grounded = false;
  btVector3 point{0, 0, 0}, normal{0, 1, 0}, fwd{0, 0, 1}, side{1, 0, 0}, arm{0, 0, 0};
  btVector3 groundVelocity{0, 0, 0};
  btScalar length = 0;  // suspension length, m
  const btCollisionObject* groundObject = nullptr;
  btRigidBody* groundBody = nullptr;  // a body that can move (dynamic or kinematic)
  const ColliderRecord* groundCollider = nullptr;
  int triangle = -1;
  btScalar springImpulse = 0;   // N·s the spring and damper pushed with this step
  btScalar rollingImpulse = 0;  // N·s the rolling contact passed along the wheel this step

  // Carried between steps: solver warm start, the rows' saturation and the anchors.
  btScalar lastBump = 0, lastSide = 0, lastLon = 0;
  bool sideSliding = false, lonSliding = false;
  bool sideAnchored = false, lonAnchored = false;
  btVector3 sideAnchor{0, 0, 0}, lonAnchor{0, 0, 0};
  // Inputs at the last step: a sleeping vehicle wakes when they change.
  float lastBrake = 0, lastSteer = 0;
};

struct VehicleState {
  explicit VehicleState(BodyRecord& body);
  ~VehicleState();
  BodyRecord& body;
  TyreRowSet rows;  // parallel to body.wheels
  std::unique_ptr<TyreConstraint> marker;
  bool markerInWorld = false;
  bool stepped = false;  // PreStep ran this step (an asleep vehicle is skipped)
  std::vector<const btCollisionObject*> ignored;  // hinged bodies the wheels look through
};

class WheelSolver {
 public:
  explicit WheelSolver(btCollisionWorld& world) : world_(world) {}

  // Before the internal step of `dt` seconds.
  void PreStep(BodyRecord& body, btScalar dt);
  // After it: readings, anchors, reactions on moving ground.
  void PostStep(BodyRecord& body, btScalar dt);

 private:
  bool WantsToWake(const BodyRecord& body) const;
  void CheckGround(BodyRecord& body, WheelRecord& w);
  btCollisionWorld& world_;
};

}  // namespace furrow::physics
