/*
 * Pure angle helpers for the on-screen wheel, with no state and no scene access.
 */
#include "vehicle/steering_wheel_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/scalar.h"

namespace furrow::wheel_math {

float FingerAngle(Vector2 center, Vector2 finger) {
  const Vector2 to = finger - center;
  const Vector2 up{0, 1};
  const float lengths = std::sqrt(Vector2::Dot(to, to) * Vector2::Dot(up, up));
  // A finger exactly on the centre has no direction; returning 0 avoids dividing by zero.
  if (lengths < 1e-15f) return 0;
  return std::acos(math::Clamp(Vector2::Dot(up, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

bool NearlyZero(float angle) {
  const float tiny = 8.0f * std::numeric_limits<float>::denorm_min();
  // The relative term stays below any ordinary angle, so in practice only zero passes; 0.001 does
  // not.
  return std::fabs(angle) < std::max(1e-6f * std::fabs(angle), tiny);
}

float WheelInput(float wheelAngle, float maxAngle) {
  // For 123 of 500 degrees this is 24.6, which rounds to 25 and returns 0.25.
  const float hundredths = wheelAngle / maxAngle * 100.0f;
  return static_cast<float>(math::RoundHalfEven(hundredths)) / 100.0f;
}

}  // namespace furrow::wheel_math
