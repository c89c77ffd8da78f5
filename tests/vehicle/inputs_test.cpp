// The driver step: who drives, the hub's driving block, keyboard and on-screen steering with
// its smoothing, the pedals and the brake request.
#include <gtest/gtest.h>

#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

using Panel = DriverSignals::Panel;
// At this step the per-step figures in the steering table are 10 per second for the buttons (0.2),
// 8 for the wheel (0.16) and 25 for tilt (0.5), at a sensitivity of 1. Changing it means reworking
// those expected values.
constexpr float kStep = 0.02f;

// The car and the signals live for a whole test, so inputs, brake state and torque carry over from
// one step to the next. A table row must therefore write every value it depends on.
class DriverStep : public ::testing::Test {
 protected:
  void Step() { car.inputs.Main(car, signals, kStep); }
  CarController car;
  DriverSignals signals;
};

TEST_F(DriverStep, ThrottleIsClampedAndGivesTheDirection) {
  struct Case {
    float vertical, yAxis, direction;
  } cases[] = {{-2, -1, -1}, {2, 1, 1}, {0, 0, 0}, {-0.3f, -0.3f, -1}, {0.7f, 0.7f, 1}};
  // The direction is the sign of the throttle, not its size: -0.3 stays -0.3 as throttle but gives
  // -1.
  for (const Case& c : cases) {
    signals.vertical = c.vertical;
    Step();
    EXPECT_FLOAT_EQ(car.inputs.yAxis, c.yAxis) << c.vertical;
    EXPECT_EQ(car.inputs.direction, c.direction) << c.vertical;
  }
}

TEST_F(DriverStep, KeyboardAxesSteerAndDriveAndSpaceBrakesFully) {
  signals.horizontal = -0.4f;
  signals.vertical = 1;
  Step();
  // Keyboard steering is not smoothed: the axis reaches -0.4 in a single step.
  EXPECT_FLOAT_EQ(car.inputs.xAxis, -0.4f);
  EXPECT_FLOAT_EQ(car.inputs.yAxis, 1);
  EXPECT_FALSE(car.brake);
  EXPECT_EQ(car.brakeTorque, 0);

  signals.keySpace = true;
  Step();
  EXPECT_TRUE(car.brake);
  EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);

  // In keyboard mode releasing the key also clears the torque, unlike the on-screen pedal, which
  // leaves the last torque in place.
  signals.keySpace = false;
  Step();
  EXPECT_FALSE(car.brake);
  EXPECT_EQ(car.brakeTorque, 0);
}

TEST_F(DriverStep, EachKeyPressFlipsDriveOrAntiLockOnceHoweverLongItIsHeld) {
  // Held for 1, 5, 6 and 8 steps (0.02 to 0.16 s): one flip per press, never a coin toss.
  bool awd = car.awd;
  // The even counts matter: a flip on every step would cancel itself out after 6 or 8 steps, while
  // 1 and 5 would still look right.
  for (int held : {1, 5, 6, 8}) {
    SCOPED_TRACE(held);
    signals.keyQ = true;
    for (int i = 0; i < held; ++i) Step();
    awd = !awd;
    EXPECT_EQ(car.awd, awd);
    // One step with the key up is needed before the next press can count as a new one.
    signals.keyQ = false;
    Step();
    EXPECT_EQ(car.awd, awd);
  }
  // Two steps again make an even count, so a flip per step would leave the anti-lock on and fail
  // the check.
  signals.keyE = true;
  Step();
  Step();
  EXPECT_TRUE(car.awd == awd);
  EXPECT_FALSE(car.abs);
  // On-screen controls ignore the keys.
  signals.keyE = false;
  // This step lets the release register. Without it the key would still count as held, and the
  // touch check below would pass for the wrong reason.
  Step();
  signals.controlMode = ControlMode::touch;
  signals.keyE = true;
  Step();
  EXPECT_FALSE(car.abs);
}

TEST_F(DriverStep, BlockedDrivingHoldsTheBrakeInEveryControlMode) {
  // Empty tank, a refill in progress or a mission starting: the hub gathers them into one flag.
  for (ControlMode mode : {ControlMode::simple, ControlMode::touch}) {
    SCOPED_TRACE(EnumName(mode));
    // A new car for each mode, because torque written in the first pass would otherwise remain and
    // satisfy the check in the second.
    CarController fresh;
    DriverSignals blocked;
    blocked.controlMode = mode;
    blocked.touchPanel = Panel::Buttons;
    blocked.hubBlocksDriving = true;
    blocked.horizontal = 1;
    blocked.vertical = 1;
    // Keyboard and on-screen controls are all pressed, so either mode has something to block.
    // Unblocked, the buttons would move steer from 0.5 to 0.7.
    fresh.inputs.accelFwd = 1;
    fresh.inputs.steerAmount = 1;
    fresh.inputs.steer = 0.5f;
    fresh.inputs.Main(fresh, blocked, kStep);
    EXPECT_EQ(fresh.inputs.xAxis, 0);
    EXPECT_EQ(fresh.inputs.yAxis, 0);
    EXPECT_EQ(fresh.inputs.direction, 0);
    EXPECT_TRUE(fresh.brake);
    EXPECT_EQ(fresh.brakeTorque, fresh.maxBrakeTorque);
    EXPECT_EQ(fresh.inputs.steer, 0.5f);  // the smoothed steer is left where it was
  }
}

TEST_F(DriverStep, OnScreenSteeringMovesTowardsItsTargetAtItsRate) {
  struct Case {
    const char* name;
    Panel panel;
    float steerAmount, wheelInput, tiltX, sensitivity, steerBefore, steerAfter, xAxis;
  } cases[] = {
      {"buttons: 0.2 per step", Panel::Buttons, 1, 0, 0, 1, 0, 0.2f, 0.2f},
      {"buttons: a small gap closes in one step", Panel::Buttons, 0.15f, 0, 0, 1, 0, 0.15f, 0.15f},
      {"buttons: sensitivity scales the rate", Panel::Buttons, -1, 0, 0, 2, 0, -0.4f, -0.4f},
      {"buttons: no sensitivity, no movement", Panel::Buttons, 1, 0, 0, 0, 0.3f, 0.3f, 0.3f},
      {"wheel: 0.16 per step", Panel::WheelSteer, 0, 1, 0, 1, 0, 0.16f, 0.16f},
      {"wheel: follows its value", Panel::WheelSteer, 0, -0.25f, 0, 1, -0.2f, -0.25f, -0.25f},
      {"tilt: 0.5 per step towards 3 x tilt", Panel::Accel, 0, 0, 0.5f, 1, 0, 0.5f, 0.5f},
      {"tilt: steer passes full lock, the axis does not", Panel::Accel, 0, 0, 0.5f, 1, 1.4f, 1.5f, 1},
      {"no control set: steer kept", Panel::None, 1, 1, 1, 1, 0.3f, 0.3f, 0.3f},
      {"no control set: an old steer past full lock", Panel::None, 0, 0, 0, 1, -1.5f, -1.5f, -1},
  };
  // Steer moves by at most rate x sensitivity x step and never overshoots. With sensitivity 2 the
  // buttons move 10 x 2 x 0.02 = 0.4. Tilt 0.5 has the target 1.5, so from 1.4 the remaining 0.1
  // closes at once, and only the axis is clamped to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signals.controlMode = ControlMode::touch;
    signals.touchPanel = c.panel;
    signals.wheelInput = c.wheelInput;
    signals.accelerometerX = c.tiltX;
    signals.sensitivity = c.sensitivity;
    car.inputs.steerAmount = c.steerAmount;
    // Steer is both the starting point and the result, so each row sets it afresh.
    car.inputs.steer = c.steerBefore;
    Step();
    EXPECT_NEAR(car.inputs.steer, c.steerAfter, 1e-6f);
    EXPECT_NEAR(car.inputs.xAxis, c.xAxis, 1e-6f);
  }
}

TEST_F(DriverStep, PedalsOnScreen) {
  signals.controlMode = ControlMode::touch;
  signals.touchPanel = Panel::Buttons;
  struct Case {
    const char* name;
    float accelFwd, accelBack;
    bool brakingBefore;
    float yAxis;
    bool brakingAfter;
  } cases[] = {
      {"no pedal: no throttle, no brake", 0, 0, false, 0, false},
      {"brake pedal alone", 0, 1, false, 0, true},
      {"hand brake with no pedal lasts one step", 0, 0, true, 0, false},
      {"hand brake kept while driving", 0.6f, 0, true, 0.6f, true},
      {"forward pedal in reverse drive", -0.8f, 0, false, -0.8f, false},
      {"forward pedal wins over the brake pedal", 1, 1, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car.inputs.accelFwd = c.accelFwd;
    car.inputs.accelBack = c.accelBack;
    // The earlier brake state survives only while the forward pedal is non-zero, of either sign;
    // otherwise the brake pedal alone decides it.
    car.inputs.braking = c.brakingBefore;
    Step();
    EXPECT_FLOAT_EQ(car.inputs.yAxis, c.yAxis);
    EXPECT_EQ(car.inputs.braking, c.brakingAfter);
    EXPECT_EQ(car.brake, c.brakingAfter);
  }
}

TEST_F(DriverStep, BrakePedalUsesTheLastWrittenBrakeTorque) {
  signals.controlMode = ControlMode::touch;
  car.inputs.accelBack = 1;
  Step();
  EXPECT_TRUE(car.brake);
  EXPECT_EQ(car.brakeTorque, 0);  // never written: the pedal brakes with nothing yet

  // Parked for one step, the vehicle carries full brake torque from then on.
  car.inputs.vehicleMode = VehicleMode::Empty;
  Step();
  car.inputs.vehicleMode = VehicleMode::Player;
  // Parking left the brake on; clearing it shows that the pedal itself sets it again. The torque
  // is not touched, as its survival is what is tested.
  car.brake = false;
  Step();
  EXPECT_TRUE(car.brake);
  EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);
}

TEST_F(DriverStep, ParkedVehicleKeepsItsInputsAndHoldsFullBrake) {
  car.inputs.vehicleMode = VehicleMode::Empty;
  car.inputs.xAxis = 0.3f;
  car.inputs.yAxis = -1;  // what the controller wrote while braking
  signals.horizontal = 1;
  signals.vertical = 1;
  Step();
  EXPECT_FLOAT_EQ(car.inputs.xAxis, 0.3f);
  EXPECT_EQ(car.inputs.yAxis, -1);
  // The direction is still worked out while parked, from the kept throttle of -1 and not from the
  // keyboard's 1.
  EXPECT_EQ(car.inputs.direction, -1);
  EXPECT_TRUE(car.brake);
  EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);
}

TEST_F(DriverStep, AIDriver) {
  car.inputs.vehicleMode = VehicleMode::AICar;
  signals.aiAccel = 0.3f;  // 1.5 after the gain: full throttle
  signals.aiSteer = -1.7f;
  signals.vertical = -1;   // the keyboard does not reach AI cars
  Step();
  EXPECT_EQ(car.inputs.yAxis, 1);
  EXPECT_EQ(car.inputs.direction, 1);
  EXPECT_EQ(car.inputs.xAxis, -1);
  EXPECT_FALSE(car.brake);
  EXPECT_EQ(car.brakeTorque, 0);

  // Below the clamp the gain of 5 shows: 0.1 becomes 0.5. Braking does not cut the AI's throttle.
  signals.aiAccel = 0.1f;
  signals.aiBrake = true;
  Step();
  EXPECT_FLOAT_EQ(car.inputs.yAxis, 0.5f);
  EXPECT_TRUE(car.brake);
  EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);
}

}  // namespace
}  // namespace furrow::test
