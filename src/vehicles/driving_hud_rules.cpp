/*
 * Pure arithmetic without scene access or stored state: each result depends on the arguments
 * alone, and the comfort overload of the field of view builds on the plain one.
 */
#include "vehicles/driving_hud_rules.h"

#include <cstdio>

#include "platform/math/scalar.h"

namespace furrow::hud {

namespace {

constexpr float kRestingFieldOfView = 60;
constexpr float kWidestFieldOfView = 90;
constexpr float kSpeedPerDegree = 5;  // m/s
constexpr float kReadoutPerMetrePerSecond = 2.7f;

}  // namespace

float FieldOfView(float speed) {
  // A negative speed clamps to 60; 50 m/s gives 50 / 5 + 60 = 70, and the cap is reached at 150
  // m/s.
  return math::Clamp(speed / kSpeedPerDegree + kRestingFieldOfView, kRestingFieldOfView, kWidestFieldOfView);
}

float FieldOfView(float speed, float resting, float motion) {
  // Only the widening is scaled: 50 m/s with resting 70 and motion 0.5 gives 70 + 10 * 0.5 = 75.
  // The sum is not clamped again.
  return resting + (FieldOfView(speed) - kRestingFieldOfView) * motion;
}

std::string SpeedText(float speed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(speed * kReadoutPerMetrePerSecond));
  return text;
}

int NextCameraView(int current, int fixedViews) {
  const int next = current + 1;
  // With 2 fixed views the cycle runs 0, 1, 2, 0; with none it stays at 0.
  return next > fixedViews ? 0 : next;
}

int CameraViewInRange(int view, int fixedViews) { return view < 0 || view > fixedViews ? 0 : view; }

}  // namespace furrow::hud
