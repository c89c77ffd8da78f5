/*
 * Stateless helpers for easing, stepping and wrapping plain floats. The angle and ping-pong
 * functions build on Repeat, and SmoothDamp keeps its state in the caller's velocity, which must
 * be passed back on each step.
 */
#include "platform/math/scalar.h"

#include <cmath>

namespace furrow::math {

float InverseLerp(float a, float b, float v) {
  // Avoids dividing by zero on an empty range.
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + Sign(target - current) * max_delta;
}

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed) {
  smooth_time = std::fmax(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * delta_time;
  // Approximates exp(-x), the decay of a critically damped spring.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original_target = target;
  // An optional speed limit caps how far the value may be from the target it chases.
  const float max_change = max_speed * smooth_time;
  change = Clamp(change, -max_change, max_change);
  // Chases the clamped target; the real one is kept for the overshoot test.
  target = current - change;
  const float k = (velocity + omega * change) * delta_time;
  velocity = (velocity - omega * k) * e;
  float result = target + (change + k) * e;
  // Never pass the target: if the step crossed it, stop on it and come to rest.
  if ((original_target - current > 0.0f) == (result > original_target)) {
    result = original_target;
    velocity = 0.0f;
  }
  return result;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  const float s = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * s;
}

// Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

float Repeat(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  // floor wraps negatives upward: -30 with length 360 gives 330.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Takes the shorter way round: 10 to 350 gives 340, then -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

}  // namespace furrow::math
