/*
 * Reads a controller and its wheels into plain numbers for steering. ReadVehicle measures each
 * axle in the vehicle's own frame, sorts it as steered or fixed, and derives the wheelbase and
 * reference point, from which state() builds a VehicleState. The result is a snapshot and does not
 * follow the vehicle as it moves.
 */
#include "autopilot/vehicle_reading.h"

#include <cmath>

#include "platform/physics/physics_wheel.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// The local z of an axle's middle, from its wheels.
bool AxleAhead(const Transform& vehicle, const AxleInfo& axle, float& z) {
  const PhysicsWheel* left = axle.leftWheel.collider.get();
  const PhysicsWheel* right = axle.rightWheel.collider.get();
  if (!left || !right) return false;
  const Vector3 l = vehicle.InverseTransformPoint(left->transform().position());
  const Vector3 r = vehicle.InverseTransformPoint(right->transform().position());
  z = (l.z + r.z) / 2;
  return true;
}

}  // namespace

VehicleState VehicleReading::state() const {
  VehicleState s;
  s.reference = {pose.position + pose.forward * referenceAhead, pose.forward};
  s.speed = speed;
  return s;
}

VehicleReading ReadVehicle(const CarController& controller) {
  VehicleReading r;
  const Transform& t = controller.transform();
  r.pose.position = OnGround(t.position());
  r.pose.forward = Normalized(OnGround(t.forward()));
  r.speed = controller.velocity;
  r.geometry.maxSteeringAngle = controller.maxSteeringAngle;
  r.geometry.speedSensitiveSteering = controller.speedSensitiveSteering;
  float fixedZ = 0, steeredZ = 0;
  bool haveFixed = false, haveSteered = false;
  for (const AxleInfo& axle : controller.axleInfos) {
    float z = 0;
    if (!AxleAhead(t, axle, z)) continue;
    // A steering axle with a zero coefficient counts as fixed, so steerScale is never set to zero.
    // With several axles of one kind, the last one read wins.
    if (axle.steering && axle.steerCoeff != 0) {
      steeredZ = z;
      r.geometry.steerScale = std::fabs(axle.steerCoeff);
      haveSteered = true;
    } else {
      fixedZ = z;
      haveFixed = true;
    }
  }
  // Without both kinds, the default wheelbase stays and the reference is the origin. A fixed axle
  // at z -1 and a steered one at 1.5 give referenceAhead -1 and wheelbase 2.5.
  if (haveFixed && haveSteered) {
    r.referenceAhead = fixedZ;
    r.geometry.wheelbase = std::fabs(steeredZ - fixedZ);
  }
  return r;
}

}  // namespace furrow
