// The controller's drivetrain rules on plain numbers: torque sharing between axles and
// wheels, the spin cut, speed-sensitive steering, the reverse-direction brake, anti-lock and
// the holding brake.
#include <vector>

#include <gtest/gtest.h>

#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

using Reading = CarController::WheelReading;
using Command = CarController::WheelCommand;

// --- TorqueSplit ----------------------------------------------------------------------------

struct SplitCase {
  const char* name;
  // The three lists run in parallel, one entry per element. An element is an axle or a wheel,
  // since the same split serves both levels.
  std::vector<bool> enabled;
  std::vector<float> rpms;
  float torque;
  std::vector<float> expected;
};

TEST(TorqueSplit, SharesBySpeedOfTheOthers) {
  // With speeds above 1 rpm, an element's share is the sum of the other powered elements' speeds
  // over (n - 1) times the total. For 100, 100 and 200 rpm the total is 400, so the first gets 300
  // / 800 of 1000 = 375 and the last 200 / 800 = 250. The shares add up to the whole torque,
  // unless nothing is powered.
  const SplitCase cases[] = {
      {"single powered element takes all", {true, false}, {100, 300}, 1000, {1000, 0}},
      {"both under 1 rpm share evenly", {true, true}, {0.5f, 0.2f}, 1000, {500, 500}},
      {"one under 1 rpm shares evenly", {true, true}, {0.5f, 300}, 1000, {500, 500}},
      {"slower gets the larger share", {true, true}, {100, 300}, 1000, {750, 250}},
      {"signs do not matter", {true, true}, {-100, 300}, 1000, {750, 250}},
      {"negative torque shares the same way", {true, true}, {100, 300}, -1000, {-750, -250}},
      {"three elements", {true, true, true}, {100, 100, 200}, 1000, {375, 375, 250}},
      {"a slow unpowered element is ignored", {true, true, false}, {100, 300, 0}, 1000, {750, 250, 0}},
      {"nothing powered gives nothing", {false, false}, {100, 300}, 1000, {0, 0}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the split takes the speeds by reference and rewrites them, and the case
    // itself is const.
    std::vector<float> rpms = c.rpms;
    const std::vector<float> r = CarController::TorqueSplit(c.enabled, rpms, c.torque);
    ASSERT_EQ(r.size(), c.expected.size());
    for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(r[i], c.expected[i], 1e-3f) << "element " << i;
  }
}

// The split has a side effect on its second argument: negative speeds come back positive. Code
// that reads the same vector after the call gets magnitudes and has lost the direction of
// rotation.
TEST(TorqueSplit, LeavesTheCallersRpmsAbsolute) {
  std::vector<float> rpms{-120, 40, -3};
  CarController::TorqueSplit({true, true, true}, rpms, 10);
  EXPECT_EQ(rpms, (std::vector<float>{120, 40, 3}));
}

// --- Wheel-spin test ------------------------------------------------------------------------

TEST(WheelSlip, SurfaceSpeedAgainstVehicleSpeed) {
  // The tyre's surface speed is 2 * pi * radius * rpm / 60, so 0.5 m at 300 rpm gives 15.7 m/s.
  // The limits in these rows fit 1.5 times the vehicle speed plus 3 m/s: 10.5 at 5 m/s, and the
  // bare 3 at standstill.
  struct Case {
    float radius, rpm, speed;
    bool slips;
  } cases[] = {
      {0.5f, 300, 5, true},     // 15.7 m/s against 10.5
      {0.5f, -300, 5, true},    // spinning backwards counts as well
      {0.5f, 100, 5, false},    // 5.2 m/s: rolling
      {0.5f, 115, 0, true},     // 6.0 m/s at standstill
      {0.5f, 57, 0, false},     // 2.98 m/s: inside the 3 m/s margin
      {1.0f, 57, 0, true},      // the same rpm on a big wheel
  };
  for (const Case& c : cases) {
    WheelInfo wheel;
    EXPECT_EQ(CarController::DetectWheelSlip(wheel, Reading{c.rpm, true, c.radius}, c.speed), c.slips)
        << c.radius << " m at " << c.rpm << " rpm, " << c.speed << " m/s";
    // The result is both returned and stored in the wheel, and the two must agree.
    EXPECT_EQ(wheel.slip, c.slips);
  }
}

// --- The drivetrain step ----------------------------------------------------------------------

// A two-axle vehicle in first gear at 2 m/s, all wheels on the ground and turning slowly.
class Drivetrain : public ::testing::Test {
 protected:
  void SetUp() override {
    car.axleInfos.resize(2);
    car.axleInfos[0].steering = true;
    car.axleInfos[0].steerCoeff = 1;
    // Set by hand, as no world runs here to make the first-frame call that counts powered axles. A
    // test that switches an axle's motor off has to lower this count as well.
    car.motorAxleCount = 2;
    car.transmission.gear = 2;
    // The gearbox is bypassed: tests state the torque at the wheels directly, and the gear only
    // selects the direction.
    car.transmission.toWheelTorque = 1000;
    car.inputs.yAxis = 1;
    car.inputs.direction = 1;
    car.speed = 2;
    car.velocity = 2;
    car.direction = 1;
    wheels.assign(4, Reading{20, true, 0.5f});  // 1 m/s at the tyre: no spin
  }
  // Runs one step on plain readings. The commands are cleared first, so a value seen afterwards
  // was written by this step. The car is not reset: its brake flag, throttle and wheel torques
  // carry over into the next call, and tests that loop over cases set again what they depend on.
  void Drive(ControlMode hub = ControlMode::simple) {
    commands.assign(wheels.size(), Command{});
    car.DriveWheels(wheels, hub, commands);
  }
  // Wheel index: left = 2 * axle, right = 2 * axle + 1.
  CarController car;
  std::vector<Reading> wheels;
  std::vector<Command> commands;
};

TEST_F(Drivetrain, ThrottleTimesWheelTorqueWithReverseSign) {
  struct Case {
    int gear;
    float wheelTorque, yAxis, expected;
  } cases[] = {
      {2, 1000, 0.5f, 500},
      {2, 1000, -1, -1000},   // braking in a forward gear (the controller's -1)
      {0, -1000, -0.5f, -500}, // reverse: negative ratio, negative throttle, backwards torque
      {0, -1000, 1, 1000},
      {1, 0, 1, 0},
  };
  // In reverse the plain product has the wrong sign: -0.5 times -1000 is +500, so it is flipped to
  // -500 to push the vehicle backwards. In forward gears the product is used as it is.
  for (const Case& c : cases) {
    car.transmission.gear = c.gear;
    car.transmission.toWheelTorque = c.wheelTorque;
    car.inputs.yAxis = c.yAxis;
    car.inputs.direction = c.yAxis > 0 ? 1.0f : -1.0f;
    car.speed = 0;  // no reverse-direction brake
    Drive();
    EXPECT_FLOAT_EQ(car.maxAvailableTorque, c.expected) << "gear " << c.gear << " throttle " << c.yAxis;
  }
}

TEST_F(Drivetrain, OnePoweredAxleTakesAllAndItsWheelsShareByTheOtherWheel) {
  car.axleInfos[1].motor = false;
  car.motorAxleCount = 1;
  wheels[0].rpm = 10;  // front left
  wheels[1].rpm = 30;  // front right
  Drive();
  EXPECT_FLOAT_EQ(car.axleInfos[0].torque, 1000);
  // The front axle's 1000 is split by the other wheel's speed: the left wheel gets 30 / 40 of it,
  // the right 10 / 40.
  EXPECT_NEAR(commands[0].motorTorque, 750, 1e-3);
  EXPECT_NEAR(commands[1].motorTorque, 250, 1e-3);
  // The unpowered axle is driven by nothing.
  EXPECT_EQ(car.axleInfos[1].torque, 0);
  EXPECT_EQ(commands[2].motorTorque, 0);
  EXPECT_EQ(commands[3].motorTorque, 0);
  EXPECT_FLOAT_EQ(car.debTorque, 1000);
}

TEST_F(Drivetrain, AxlesShareBySpeedWithAllWheelDrive) {
  for (int w : {0, 1}) wheels[static_cast<size_t>(w)].rpm = 10;
  for (int w : {2, 3}) wheels[static_cast<size_t>(w)].rpm = -30;  // signs do not matter
  Drive();
  // The split runs twice, first between axles and then between the wheels of each. Axle speeds 10
  // and 30 give 750 and 250; both wheels of an axle turn equally here, so each takes half, 375 in
  // front and 125 at the rear.
  EXPECT_NEAR(car.axleInfos[0].torque, 750, 1e-3);
  EXPECT_NEAR(car.axleInfos[1].torque, 250, 1e-3);
  EXPECT_FLOAT_EQ(car.axleInfos[0].axleRpm, 10);
  EXPECT_FLOAT_EQ(car.axleInfos[1].axleRpm, 30);
  EXPECT_NEAR(commands[0].motorTorque, 375, 1e-3);
  EXPECT_NEAR(commands[3].motorTorque, 125, 1e-3);
}

TEST_F(Drivetrain, AWheelInTheAir) {
  wheels[1].grounded = false;  // front right
  Drive();
  // All-wheel drive: the wheel in the air gets nothing, its partner only its own share.
  EXPECT_EQ(commands[1].motorTorque, 0);
  // Equal axle speeds give 500 per axle and 250 per wheel. The 250 refused by the wheel in the air
  // is not handed to its partner.
  EXPECT_NEAR(commands[0].motorTorque, 250, 1e-3);

  // Even sharing ignores ground contact: half the axle's torque each.
  car.awd = false;
  Drive();
  EXPECT_FLOAT_EQ(car.axleInfos[0].torque, 500);
  EXPECT_FLOAT_EQ(commands[0].motorTorque, 250);
  EXPECT_FLOAT_EQ(commands[1].motorTorque, 250);
}

TEST_F(Drivetrain, EvenSharingLeavesUnpoweredAxlesAlone) {
  car.awd = false;
  car.axleInfos[1].motor = false;
  car.axleInfos[1].leftWheel.torque = 77;  // stale from an earlier step
  car.motorAxleCount = 1;
  car.debTorque = 5;
  Drive();
  EXPECT_FLOAT_EQ(car.axleInfos[0].torque, 1000);
  EXPECT_FLOAT_EQ(commands[0].motorTorque, 500);
  // The stale value survives in the wheel's own field, but the command for that wheel is still
  // zero, so it drives nothing.
  EXPECT_FLOAT_EQ(car.axleInfos[1].leftWheel.torque, 77);
  EXPECT_EQ(commands[2].motorTorque, 0);
  EXPECT_FLOAT_EQ(car.debTorque, 5);  // only all-wheel drive writes it
}

// At 5 m/s the spin limit is 10.5 m/s. Only the spinning wheel is cut; the other wheel on its axle
// keeps pulling, and the car-wide flag is raised by a single spinning wheel.
TEST_F(Drivetrain, SpinningWheelsLoseTheirTorqueForTheStep) {
  car.speed = 5;
  car.velocity = 5;
  wheels.assign(4, Reading{190, true, 0.5f});  // 9.9 m/s: rolling with some slip
  wheels[2].rpm = 300;                          // rear left: 15.7 m/s > 10.5, spinning
  Drive();
  EXPECT_TRUE(car.wheelSlip);
  EXPECT_TRUE(car.axleInfos[1].leftWheel.slip);
  EXPECT_EQ(car.axleInfos[1].leftWheel.torque, 0);
  EXPECT_EQ(commands[2].motorTorque, 0);
  EXPECT_GT(commands[3].motorTorque, 0);
  EXPECT_GT(commands[0].motorTorque, 0);

  // Spin is judged afresh in every step, so the flag drops and the torque returns as soon as the
  // wheel slows.
  wheels[2].rpm = 190;
  Drive();
  EXPECT_FALSE(car.wheelSlip);
  EXPECT_GT(commands[2].motorTorque, 0);
}

TEST_F(Drivetrain, SteeringAngleShrinksWithSpeed) {
  struct Case {
    float speed, xAxis, expected;
  } cases[] = {{0, 1, 42}, {10, 1, 24.7059f}, {20, 1, 17.5f}, {0, -0.5f, -21}, {10, 0, 0}};
  // The expected angles fit 42 / (1 + 0.07 * speed) times the steering input: at 10 m/s that is 42
  // / 1.7 = 24.7, at 20 m/s 42 / 2.4 = 17.5.
  for (const Case& c : cases) {
    car.speed = c.speed;
    car.inputs.xAxis = c.xAxis;
    EXPECT_NEAR(car.SteeringAngle(), c.expected, 1e-3) << c.speed << " m/s";
  }
}

TEST_F(Drivetrain, OnlySteeringAxlesSteerEachByItsCoefficient) {
  car.axleInfos[1].steering = true;
  car.axleInfos[1].steerCoeff = -0.5f;  // rear steering turns the other way
  car.speed = 0;
  car.inputs.xAxis = 1;
  Drive();
  EXPECT_TRUE(commands[0].steers);
  EXPECT_FLOAT_EQ(commands[0].steerAngle, 42);
  EXPECT_FLOAT_EQ(commands[1].steerAngle, 42);
  EXPECT_FLOAT_EQ(commands[2].steerAngle, -21);

  car.axleInfos[1].steering = false;
  Drive();
  EXPECT_FALSE(commands[2].steers);
  EXPECT_FALSE(commands[3].steers);
}

// Braking needs three things together: requested and rolling directions that differ, enough
// throttle, and enough speed. The rows place the throttle limit between 0.2 and 0.5 and the speed
// limit between 0.2 and 3 m/s.
TEST_F(Drivetrain, ThrottleAgainstTheRollingDirectionBrakes) {
  struct Case {
    const char* name;
    float yAxis, requested;
    int rolling;
    float speed;
    bool brakes;
  } cases[] = {
      {"reverse asked while rolling forward", -1, -1, 1, 5, true},
      {"forward asked while rolling backwards", 0.5f, 1, -1, 3, true},
      {"light throttle does not count", -0.2f, -1, 1, 5, false},
      {"all but stopped", -1, -1, 1, 0.2f, false},
      {"same direction", 1, 1, 1, 5, false},
      {"no throttle", 0, 0, 1, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A braking step leaves these set, so without the reset one case would leak into the next.
    car.brake = false;
    car.brakeTorque = 0;
    car.inputs.yAxis = c.yAxis;
    car.inputs.direction = c.requested;
    car.direction = c.rolling;
    car.speed = c.speed;
    // At 400 rpm the tyre runs at 20.9 m/s, which also counts as spinning, so this test looks at
    // the brakes and not at the drive torque.
    wheels.assign(4, Reading{400, true, 0.5f});  // fast enough for anti-lock to keep the brake
    Drive();
    EXPECT_EQ(car.brake, c.brakes);
    if (c.brakes) {
      EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque);
      EXPECT_EQ(car.inputs.yAxis, -1);  // what the engine and sound see next step
      // Each of the four wheels gets a quarter of the full brake torque.
      for (const Command& cmd : commands) EXPECT_FLOAT_EQ(cmd.brakeTorque, 7500);
    } else {
      EXPECT_EQ(car.inputs.yAxis, c.yAxis);
    }
  }
}

TEST_F(Drivetrain, ReverseBrakeStillDrivesTheWheelsThatStep) {
  car.speed = 5;
  car.inputs.yAxis = -1;
  car.inputs.direction = -1;
  car.transmission.toWheelTorque = 1000;
  Drive();
  EXPECT_TRUE(car.brake);
  // The brake does not replace the drive in the step that triggers it: the wheels are told to
  // brake and to pull backwards at once.
  EXPECT_FLOAT_EQ(car.maxAvailableTorque, -1000);
  EXPECT_LT(commands[0].motorTorque, 0);
}

// At 10 m/s a left wheel is released somewhere between 19 and 21 rpm, a right one between 49 and
// 51. So 21 on the left and 49 on the right brakes the left side alone.
TEST_F(Drivetrain, AntiLockReleasesSlowWheelsWithDifferentThresholdsPerSide) {
  struct Case {
    bool abs;
    float speed, leftRpm, rightRpm, leftBrake, rightBrake;
  } cases[] = {
      {true, 10, 19, 49, 0, 0},
      {true, 10, 21, 49, 7500, 0},
      {true, 10, 19, 51, 0, 7500},
      {true, 10, -25, -60, 7500, 7500},  // magnitudes
      {true, 0.5f, 0, 0, 7500, 7500},    // at walking pace anti-lock stays out
      {false, 10, 0, 0, 7500, 7500},
  };
  for (const Case& c : cases) {
    car.abs = c.abs;
    car.speed = c.speed;
    car.brake = true;
    // Shared by four wheels, this gives the 7500 expected wherever anti-lock does not release the
    // wheel.
    car.brakeTorque = 30000;
    car.inputs.yAxis = -1;
    car.inputs.direction = -1;
    car.direction = -1;  // no reverse-direction rule in play
    for (size_t a = 0; a < 2; ++a) {
      wheels[2 * a].rpm = c.leftRpm;
      wheels[2 * a + 1].rpm = c.rightRpm;
    }
    Drive();
    for (size_t a = 0; a < 2; ++a) {
      EXPECT_FLOAT_EQ(commands[2 * a].brakeTorque, c.leftBrake) << "abs " << c.abs << " left " << c.leftRpm;
      EXPECT_FLOAT_EQ(commands[2 * a + 1].brakeTorque, c.rightBrake) << "abs " << c.abs << " right " << c.rightRpm;
      EXPECT_FLOAT_EQ(car.axleInfos[a].leftWheel.brakeTorque, c.leftBrake);
    }
  }
}

// The holding brake needs the touch mode, a driver other than the AI, and both pedals at exactly
// zero. A negative pedal value counts as pressed too. The throttle axis stays at 1 from the setup,
// which shows that the rule reads the pedals and not the axis.
TEST_F(Drivetrain, HoldingBrakeOnlyForOnScreenControlsWithNoPedal) {
  struct Case {
    ControlMode hub;
    VehicleMode driver;
    float accelFwd, accelBack, expected;
  } cases[] = {
      {ControlMode::touch, VehicleMode::Player, 0, 0, 500},
      {ControlMode::touch, VehicleMode::Empty, 0, 0, 500},
      {ControlMode::simple, VehicleMode::Player, 0, 0, 0},
      {ControlMode::touch, VehicleMode::AICar, 0, 0, 0},
      {ControlMode::touch, VehicleMode::Player, 0.5f, 0, 0},
      {ControlMode::touch, VehicleMode::Player, -0.5f, 0, 0},
      {ControlMode::touch, VehicleMode::Player, 0, 1, 0},
  };
  for (const Case& c : cases) {
    car.brake = false;
    car.speed = 0;
    car.inputs.vehicleMode = c.driver;
    car.inputs.accelFwd = c.accelFwd;
    car.inputs.accelBack = c.accelBack;
    car.axleInfos[0].leftWheel.brakeTorque = 1234;  // the last service-brake value stays
    Drive(c.hub);
    for (const Command& cmd : commands)
      EXPECT_FLOAT_EQ(cmd.brakeTorque, c.expected)
          << EnumName(c.hub) << " " << EnumName(c.driver) << " " << c.accelFwd << "/" << c.accelBack;
    // The holding brake goes into the command only, so the wheel's own field is no measure of what
    // is applied while it holds.
    EXPECT_FLOAT_EQ(car.axleInfos[0].leftWheel.brakeTorque, 1234);
  }
}

}  // namespace
}  // namespace furrow::test
