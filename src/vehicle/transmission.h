#pragma once
// The automatic gearbox. Gear 0 is reverse, 1 neutral, 2 and up the forward gears. It runs
// first of the vehicle's models each step: it turns the powered axles' rpm into the
// engine-side rpm, hands the wheels the engine torque of the step before, runs the shift and
// shift-lock timers and picks the gear from the driver's requested direction and the speed.
#include <vector>

#include "platform/scene/declaration.h"

namespace furrow {

class CarController;

struct Transmission {
  float toEngineRpm = 0;  // engine-side rpm from the wheels; negative in reverse
  int shiftUpRpm = 2700;
  int shiftDownRpm = 1400;
  std::vector<float> gearRatios{-6, 0, 7, 5, 3.7f, 3, 2.6f};
  float finalGearRatio = 3.7f;
  int gear = 0;
  float shiftDuration = 0.4f;  // no wheel torque while a shift lasts
  bool isShifting = false;
  float shiftDisableDuration = 0.7f;  // from the start of a shift, no further shift may start
  float disableTimer = 0;
  bool isDisabled = false;
  float fromEngineTorque = 0;  // written by the engine
  float toWheelTorque = 0;     // for this step, before the throttle

  // One gearbox step, with the step time of the game clock.
  void Main(CarController& controller);
  // One gearbox step of `stepTime` seconds.
  void Main(CarController& controller, float stepTime);

  // One gear up or down unless a shift or the shift lock is on. Down never leaves first gear.
  bool ShiftUp();
  bool ShiftDown();

  int highestGear() const { return static_cast<int>(gearRatios.size()) - 1; }
  float shiftTimer() const { return shiftTimer_; }

  static void Declare(Declaration<Transmission>& d);

 private:
  float Ratio(int index) const;
  void RunTimers(float stepTime);
  void AdvanceLock(float stepTime);
  void ChooseGear(const CarController& controller);
  float shiftTimer_ = 0;
};

}  // namespace furrow
