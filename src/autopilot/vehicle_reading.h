#pragma once
// What the autopilot reads of the vehicle it drives: where it is and which way it faces, its
// forward speed, the point that moves straight ahead (the middle of the axle that does not
// steer) and how it turns. Read from the vehicle's controller and its wheels, never written.
#include "autopilot/path_follower.h"
#include "autopilot/steering_law.h"

namespace furrow {

class CarController;

struct VehicleReading {
  GroundPose pose;          // the vehicle's origin
  float referenceAhead = 0;  // the fixed axle's place ahead of the origin, m (negative behind)
  float speed = 0;          // forward speed, m/s
  SteeringGeometry geometry;

  VehicleState state() const;
  // The origin where the reference point would be at `reference`.
  Vector2 OriginFor(Vector2 reference, Vector2 forward) const { return reference - forward * referenceAhead; }
};

VehicleReading ReadVehicle(const CarController& controller);

}  // namespace furrow
