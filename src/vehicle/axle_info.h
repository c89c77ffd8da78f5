#pragma once
// A vehicle's axles and wheels as the drivetrain sees them: each wheel is a physics wheel plus
// its visible model, each axle a pair of wheels with its drive and steering settings.
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class PhysicsWheel;
class Transform;

struct WheelInfo {
  Ref<PhysicsWheel> collider;
  Ref<Transform> visual;
  float torque = 0;       // motor torque commanded this step, N·m
  float brakeTorque = 0;  // service-brake torque last commanded while braking, N·m
  bool slip = false;      // the last wheel-spin test found it spinning

  static void Declare(Declaration<WheelInfo>& d);
};

// Moves the wheel's visible model to its physics wheel's pose (position, then rotation).
void PlaceWheelVisual(const WheelInfo& wheel);

struct AxleInfo {
  WheelInfo leftWheel;
  WheelInfo rightWheel;
  bool motor = true;
  bool steering = false;
  float steerCoeff = 0;  // times the vehicle's steering angle; negative steers the other way
  float torque = 0;      // N·m given to the axle this step
  float axleRpm = 0;     // mean of the absolute rpm of its wheels

  static void Declare(Declaration<AxleInfo>& d);
};

}  // namespace furrow
