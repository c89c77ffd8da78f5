#pragma once
// The on-screen steering wheel's geometry and its spring-back, as plain functions.
#include "platform/math/vector.h"

namespace furrow::wheel_math {

// Unsigned angle in degrees (0..180) between the screen's up direction and the direction from
// the wheel's centre to the finger; 0 when the finger is on the centre.
float FingerAngle(Vector2 center, Vector2 finger);

// True when an angle is so close to 0 that a released wheel has nothing left to return.
bool NearlyZero(float angle);

// The wheel angle as a fraction of the full lock, to the nearest hundredth (ties to even).
float WheelInput(float wheelAngle, float maxAngle);

}  // namespace furrow::wheel_math
