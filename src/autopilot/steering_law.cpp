/*
 * Turns vehicle geometry, speed and a target point into steering, throttle and brake values.
 * PursuitCurvature gives a signed curvature that SteerFor scales against the speed-reduced wheel
 * angle, while StoppingSpeed and BendSpeed give speed limits and SpeedControl works towards a
 * target speed. Nothing here keeps state between calls.
 */
#include "autopilot/steering_law.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

float SteeringGeometry::MaxAngleAt(float speed) const {
  // With the default 40 degrees and factor 7, 10 m/s leaves 40 / 1.7, about 23.5 degrees.
  return maxSteeringAngle / (1.0f + speedSensitiveSteering * std::fabs(speed) / 100.0f);
}

float SteeringGeometry::MinTurnRadius(float speed) const {
  const float angle = MaxAngleAt(speed) * steerScale * kDegToRad;
  return angle > 1e-4f ? wheelbase / std::tan(angle) : INFINITY;
}

float SteeringGeometry::SteerFor(float curvature, float speed) const {
  const float full = MaxAngleAt(speed) * steerScale;
  if (full <= 0) return 0;
  const float wheel = std::atan(curvature * wheelbase) / kDegToRad;
  return math::Clamp(wheel / full, -1.0f, 1.0f);
}

float PursuitCurvature(const GroundPose& reference, Vector2 target) {
  const Vector2 local = reference.ToLocal(target);
  const float d2 = local.x * local.x + local.y * local.y;
  if (d2 < 1e-6f) return 0;
  // A target behind is reached by the tightest turn towards its side.
  if (local.y < 0) return local.x >= 0 ? 1.0f : -1.0f;
  // A target 3 m right and 4 m ahead gives 6 / 25 = 0.24.
  return 2.0f * local.x / d2;
}

float StoppingSpeed(float distance, float decel) { return std::sqrt(2.0f * decel * std::max(0.0f, distance)); }

float BendSpeed(float curvature, float lateralAccel, float cap) {
  // Curvature is taken as a magnitude: a negative one counts as straight and returns the cap.
  if (curvature < 1e-4f) return cap;
  return std::min(cap, std::sqrt(lateralAccel / curvature));
}

void SpeedControl::Apply(float speed, float target, DriveCommand& command) const {
  command.brake = false;
  if (target == 0) {
    // Stop, and stay stopped.
    command.throttle = 0;
    command.brake = true;
    return;
  }
  const float sign = target < 0 ? -1.0f : 1.0f;
  const float along = speed * sign;  // speed in the wanted direction
  const float wanted = std::fabs(target);
  if (along > wanted + brakeMargin || (along < -0.3f && wanted > 0)) {
    // Too fast, or rolling the wrong way: the full brake.
    command.throttle = 0;
    command.brake = true;
    return;
  }
  // With the defaults, target 5 at speed 4 gives 0.65; throttle reaches zero 0.3 m/s above target,
  // so the vehicle coasts before it brakes.
  const float t = wanted > 0 ? hold + gain * (wanted - along) : 0;
  command.throttle = sign * math::Clamp(t, 0.0f, 1.0f);
}

}  // namespace furrow
