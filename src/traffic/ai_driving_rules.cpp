/*
 * Works out the AI car's decisions from its arguments alone, so the same inputs give the same
 * answer. What lasts between calls belongs to the caller: the horn's wait, passed by reference,
 * and the random source.
 */
#include "traffic/ai_driving_rules.h"

#include <cmath>

#include "platform/math/random.h"
#include "platform/math/scalar.h"

namespace furrow {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kMaxTargetAngle = 65;
constexpr float kFullSteerAngle = 60;
constexpr float kHornPatience = 4;
constexpr float kLeftReach = -10;
constexpr int kExitDraws = 99;

}  // namespace

float Blend(float a, float b, float t) {
  t = math::Clamp01(t);
  const float s = t * t * (3 - 2 * t);
  return a + (b - a) * s;
}

// rotateSpeed is a divisor and must not be 0; 3 gives about 0.013.
float CruiseAccel(float rotateSpeed) { return (10 / rotateSpeed) / 250; }

SteerOutput SteerToward(Vector3 localTarget, float sideLength, float steerEvent, float steer, float steerSpeed) {
  // A target 10 ahead with sideLength 5 gives atan2(5, 10), about 26.6 degrees, and a steer goal
  // of 0.44. The bias is added before the clamp, so avoidance cannot push the angle past 65.
  const float angle = std::atan2(localTarget.x + sideLength, localTarget.z) * kRadToDeg + steerEvent;
  SteerOutput out;
  out.targetAngle = math::Clamp(angle, -kMaxTargetAngle, kMaxTargetAngle);
  // Blend clamps its share, so a steerSpeed of 3 or more reaches the goal in one call.
  out.steer = Blend(steer, out.targetAngle / kFullSteerAngle, steerSpeed / 3);
  return out;
}

bool HornDue(float& hurnTime, bool blocked, float frameTime) {
  if (!blocked) {
    hurnTime = 0;
    return false;
  }
  hurnTime += frameTime;
  if (hurnTime <= kHornPatience) return false;
  hurnTime = 0;
  return true;
}

bool ShouldRemove(float distanceToPlayer, float clearDistance, bool visible) {
  return distanceToPlayer > clearDistance && !visible;
}

bool ExitAcceptable(bool isRoadLeft, Vector3 carPosition, Vector3 exitPosition, Vector3 carLeft) {
  // An exit 12 units to the car's left gives -12 and is refused; one 4 units to the left gives -4
  // and passes.
  return !isRoadLeft && Vector3::Dot(carPosition - exitPosition, carLeft) > kLeftReach;
}

int DrawExit(int ways, Random& random, const std::function<bool(int)>& acceptable) {
  if (ways == 1) return 1;
  int k = 1;
  for (int i = 0; i < kExitDraws; ++i) {
    k = random.Range(1, ways + 1);
    // Draws can repeat. The callback runs once per draw, so anything it records belongs to the
    // exit returned; for a single way it is not called.
    if (acceptable(k)) break;
  }
  return k;
}

}  // namespace furrow
