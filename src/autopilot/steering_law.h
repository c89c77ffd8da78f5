#pragma once
// The steering law: from where the vehicle is, how fast it goes and where it should be heading,
// the three things a driver's hands and feet give it: steering (-1..1, negative left), throttle
// (-1..1, negative backwards) and the brake. Plain numbers in, plain numbers out.
//
// Steering is pure pursuit: the vehicle turns on the arc that passes through a point a little
// ahead on its path. Speed is planned so that the vehicle can still stop where it must, and
// slow enough for the bends ahead; the brake is all or nothing (the keyboard's brake is a full
// brake), so it comes on only when the vehicle is clearly too fast.
#include "autopilot/ground_pose.h"

namespace furrow {

// How a vehicle turns: the distance from its fixed axle to its steered axle, and how far its
// steered wheels turn at full steer (which shrinks with speed).
struct SteeringGeometry {
  float wheelbase = 2.5f;        // m
  float steerScale = 1;          // |steer coefficient| of the steered axle
  float maxSteeringAngle = 40;   // degrees at standstill, full steer
  float speedSensitiveSteering = 7;

  // Degrees of wheel angle at full steer at `speed` (m/s).
  float MaxAngleAt(float speed) const;
  // The tightest turn at `speed`, m.
  float MinTurnRadius(float speed) const;
  // The steering input (-1..1) that drives on an arc of `curvature` (1/m, positive right).
  float SteerFor(float curvature, float speed) const;
};

struct DriveCommand {
  float steer = 0;     // -1..1, negative left
  float throttle = 0;  // -1..1, negative backwards
  bool brake = false;  // full brake

  static DriveCommand Hold() { return {0, 0, true}; }
};

// Pure pursuit: the curvature of the arc from `reference` (the point of the vehicle that moves
// straight ahead: its fixed axle) through `target` (positive right).
float PursuitCurvature(const GroundPose& reference, Vector2 target);

// The speed from which the vehicle can still stop within `distance` braking at `decel`.
float StoppingSpeed(float distance, float decel);

// The highest speed for a bend of `curvature` at a sideways acceleration of `lateralAccel`.
float BendSpeed(float curvature, float lateralAccel, float cap);

// Throttle and brake that bring `speed` to `target` (both m/s, forward positive; a negative
// target drives backwards).
struct SpeedControl {
  float gain = 0.5f;         // throttle per m/s of missing speed
  float hold = 0.15f;        // throttle that keeps the vehicle rolling at its speed
  float brakeMargin = 0.8f;  // m/s too fast before the full brake comes on
  void Apply(float speed, float target, DriveCommand& command) const;
};

}  // namespace furrow
