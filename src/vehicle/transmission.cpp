#include "vehicle/transmission.h"

#include <cmath>

#include "platform/physics/physics_wheel.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

constexpr float kRpmToRadPerSecond = 0.10472f;
// Below this speed the gearbox never shifts up, whatever the rpm.
constexpr float kMinUpshiftSpeed = 4.0f;
// Engine-side rpm under which a released throttle drops the gearbox to neutral.
constexpr float kIdleToNeutralRpm = 400.0f;
// Speeds under which a reverse request is honoured from a forward gear and from neutral.
constexpr float kForwardToReverseSpeed = 0.4f;
constexpr float kNeutralToReverseSpeed = 1.0f;

}  // namespace

void Transmission::Main(CarController& controller) { Main(controller, controller.StepTime()); }

void Transmission::Main(CarController& controller, float stepTime) {
  // Engine-side rpm: the mean of the powered axles through the current gear.
  float axleRpmSum = 0;
  for (const AxleInfo& axle : controller.axleInfos)
    if (axle.motor) axleRpmSum += axle.axleRpm;
  // With no powered axle there is no drive line to the engine (outside the vehicle's data).
  const float meanAxleRpm =
      controller.motorAxleCount > 0 ? axleRpmSum / static_cast<float>(controller.motorAxleCount) : 0.0f;
  toEngineRpm = meanAxleRpm * Ratio(gear) * finalGearRatio;

  // Wheel torque. The rev limit cuts the drive only in the top gear (top speed) and in
  // reverse; below the top gear the engine holds at its limit until the gearbox shifts up.
  const float maxRpm = controller.engine.maxRpm;
  if (toEngineRpm > maxRpm && gear == highestGear()) toWheelTorque = 0;
  else if (isShifting) toWheelTorque = 0;
  else if (std::fabs(toEngineRpm) > maxRpm && gear == 0) toWheelTorque = 0;
  else toWheelTorque = fromEngineTorque * finalGearRatio * Ratio(gear);

  // Shift and lock timers.
  RunTimers(stepTime);

  // Gear choice.
  ChooseGear(controller);
}

void Transmission::RunTimers(float stepTime) {
  if (isShifting) {
    shiftTimer_ += stepTime;
    isDisabled = true;
    if (shiftTimer_ > shiftDuration) isShifting = false;
    AdvanceLock(stepTime);
  } else {
    shiftTimer_ = 0;
    if (isDisabled) AdvanceLock(stepTime);
    else disableTimer = 0;
  }
}

void Transmission::AdvanceLock(float stepTime) {
  disableTimer += stepTime;
  if (disableTimer > shiftDisableDuration) isDisabled = false;
}

void Transmission::ChooseGear(const CarController& controller) {
  const float d = controller.inputs.direction;
  const float v = controller.velocity;
  const float s = controller.speed;

  if (d == 0 && v < 0) {
    // Rolling backwards with no throttle: let it roll in reverse.
    isShifting = true;
    gear = 0;
  } else if (gear >= 2) {
    if (d < 0) {
      if (v < kForwardToReverseSpeed) {
        isShifting = true;
        gear = 0;
      }
    } else if (const AxleInfo* first = controller.axleInfos.empty() ? nullptr : &controller.axleInfos.front();
               first && first->leftWheel.collider) {
      // Shift points move up with the load: a pulling engine holds each gear longer.
      const float r = first->leftWheel.collider->radius;
      const float k = 1.0f + controller.engine.load / 10.0f;
      const float g = Ratio(gear);
      const float upSpeed = static_cast<float>(shiftUpRpm) * k / finalGearRatio / g * r * kRpmToRadPerSecond;
      const float downSpeed = static_cast<float>(shiftDownRpm) * k / finalGearRatio / g * r * kRpmToRadPerSecond;
      if (s > upSpeed && s > kMinUpshiftSpeed) isShifting = ShiftUp();
      else if (s < downSpeed) isShifting = ShiftDown();
    }
  } else if (gear == 0) {
    if (d > 0) isShifting = ShiftUp();  // to neutral
  } else if (gear == 1) {
    if (d > 0) isShifting = ShiftUp();    // to first gear
    if (d < 0) isShifting = ShiftDown();  // refused in neutral: ends a shift in progress
  }

  if (gear != 1) {
    // Idle to neutral, once the throttle is released. Signed on purpose: reverse's
    // engine-side rpm is negative, so a released throttle in reverse drops to neutral at once.
    if (toEngineRpm >= kIdleToNeutralRpm || d != 0) return;
    isShifting = true;
    gear = 1;
    return;
  }
  // Neutral to reverse, once the vehicle has all but stopped.
  if (d < 0 && v < kNeutralToReverseSpeed) {
    isShifting = true;
    gear = 0;
  }
}

bool Transmission::ShiftUp() {
  if (isShifting || isDisabled) return false;
  if (gear < highestGear()) {
    ++gear;
    return true;
  }
  return false;
}

bool Transmission::ShiftDown() {
  if (isShifting || isDisabled) return false;
  if (gear >= 3) {
    --gear;
    return true;
  }
  return false;
}

float Transmission::Ratio(int index) const {
  // A gear outside the table (bad scene data) has no drive.
  return index >= 0 && index <= highestGear() ? gearRatios[static_cast<size_t>(index)] : 0.0f;
}

void Transmission::Declare(Declaration<Transmission>& d) {
  d.Field("toEngineRpm", &Transmission::toEngineRpm)
      .Field("shiftUpRpm", &Transmission::shiftUpRpm)
      .Field("shiftDownRpm", &Transmission::shiftDownRpm)
      .Field("gearRatios", &Transmission::gearRatios)
      .Field("finalGearRatio", &Transmission::finalGearRatio)
      .Field("gear", &Transmission::gear)
      .Field("shiftDuration", &Transmission::shiftDuration)
      .Field("isShifting", &Transmission::isShifting)
      .Field("shiftDisableDuration", &Transmission::shiftDisableDuration)
      .Field("disableTimer", &Transmission::disableTimer)
      .Field("isDisabled", &Transmission::isDisabled)
      .Field("fromEngineTorque", &Transmission::fromEngineTorque)
      .Field("toWheelTorque", &Transmission::toWheelTorque);
}

}  // namespace furrow
