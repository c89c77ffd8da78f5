// The gearbox: shift calls and their refusals, the shift and lock timers, the wheel torque
// with its rev-limit cuts, and the gear choice (automatic shifting, reverse, neutral).
#include <gtest/gtest.h>

#include "platform/physics/physics_wheel.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

constexpr int kReverse = 0, kNeutral = 1, kFirst = 2, kSecond = 3, kTop = 6;

// A vehicle with one powered axle on 0.5 m wheels, default gearbox and engine.
class Gearbox : public ::testing::Test {
 protected:
  void SetUp() override {
    wheel.radius = 0.5f;
    car.axleInfos.resize(1);
    car.axleInfos[0].leftWheel.collider = Ref<PhysicsWheel>(&wheel);
    car.motorAxleCount = 1;
  }
  Transmission& box() { return car.transmission; }
  // Moving at `v` m/s with the wheels rolling, asking for `d`.
  void Roll(float v, float d) {
    car.velocity = v;
    car.speed = v < 0 ? -v : v;
    car.axleInfos[0].axleRpm = car.speed / (wheel.radius * 0.10472f);
    car.inputs.direction = d;
  }
  void Step(float dt = 0.02f) { box().Main(car, dt); }

  PhysicsWheel wheel;
  CarController car;
};

TEST_F(Gearbox, ShiftCallsRefuseWhileShiftingLockedOrAtTheEnds) {
  struct Case {
    int gear;
    bool shifting, locked;
    bool upOk;
    int gearAfterUp;
    bool downOk;
    int gearAfterDown;
  } cases[] = {
      {kFirst, false, false, true, kSecond, false, kFirst},  // down never leaves first gear
      {kSecond, false, false, true, kSecond + 1, true, kFirst},
      {kTop, false, false, false, kTop, true, kTop - 1},
      {kNeutral, false, false, true, kFirst, false, kNeutral},
      {kReverse, false, false, true, kNeutral, false, kReverse},
      {kSecond, true, false, false, kSecond, false, kSecond},
      {kSecond, false, true, false, kSecond, false, kSecond},
  };
  for (const Case& c : cases) {
    Transmission up;
    up.gear = c.gear;
    up.isShifting = c.shifting;
    up.isDisabled = c.locked;
    Transmission down = up;
    EXPECT_EQ(up.ShiftUp(), c.upOk) << "gear " << c.gear;
    EXPECT_EQ(up.gear, c.gearAfterUp);
    EXPECT_EQ(down.ShiftDown(), c.downOk) << "gear " << c.gear;
    EXPECT_EQ(down.gear, c.gearAfterDown);
  }
}

TEST_F(Gearbox, WheelTorqueAndTheRevLimitCuts) {
  const float engineTorque = 300;
  struct Case {
    const char* name;
    int gear;
    float engineRpm;  // engine-side rpm this step
    bool shifting;
    float expected;
  } cases[] = {
      {"first gear", kFirst, 2000, false, engineTorque * 3.7f * 7},
      {"over the limit below the top gear: no cut", kTop - 1, 4500, false, engineTorque * 3.7f * 3},
      {"over the limit in the top gear: cut", kTop, 4500, false, 0},
      {"at the limit in the top gear", kTop, 4100, false, engineTorque * 3.7f * 2.6f},
      {"reverse", kReverse, -2000, false, engineTorque * 3.7f * -6},
      {"reverse over the limit: cut", kReverse, -4500, false, 0},
      {"neutral", kNeutral, 0, false, 0},
      {"while shifting", kSecond, 2000, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box().gear = c.gear;
    box().isShifting = c.shifting;
    box().isDisabled = true;  // keep the gear where it is
    box().fromEngineTorque = engineTorque;
    const float ratio = box().gearRatios[static_cast<size_t>(c.gear)] * box().finalGearRatio;
    car.axleInfos[0].axleRpm = ratio != 0 ? c.engineRpm / ratio : 0;
    car.inputs.direction = c.gear == kReverse ? -1.0f : 1.0f;
    car.velocity = car.speed = c.gear == kReverse ? 0.0f : 10.0f;
    Step();
    EXPECT_NEAR(box().toEngineRpm, c.engineRpm, 0.5f);
    EXPECT_NEAR(box().toWheelTorque, c.expected, 0.01f);
  }
}

TEST_F(Gearbox, EngineRpmIsTheMeanOfThePoweredAxles) {
  car.axleInfos.resize(3);
  car.axleInfos[0].axleRpm = 100;
  car.axleInfos[1].axleRpm = 300;
  car.axleInfos[2].motor = false;
  car.axleInfos[2].axleRpm = 5000;
  car.motorAxleCount = 2;
  box().gear = kFirst;
  box().isDisabled = true;
  Step();
  EXPECT_NEAR(box().toEngineRpm, 200 * 7 * 3.7f, 0.01f);
}

TEST_F(Gearbox, AShiftLastsItsDurationAndLocksFromItsStart) {
  // Steps of 1/8 s add up exactly: the shift ends in the 4th step (0.5 s > 0.4 s), the lock
  // in the 6th (0.75 s > 0.7 s).
  box().gear = kFirst;
  box().isShifting = true;
  Roll(4, 1);  // between first gear's down (2.8) and up (5.5) speeds: no shift call
  for (int step = 1; step <= 7; ++step) {
    Step(0.125f);
    EXPECT_EQ(box().isShifting, step < 4) << "step " << step;
    EXPECT_EQ(box().isDisabled, step < 6) << "step " << step;
  }
  EXPECT_EQ(box().gear, kFirst);
}

TEST_F(Gearbox, ARefusedCallEndsTheShiftButNotTheLock) {
  box().gear = kFirst;
  box().isShifting = true;
  Roll(6, 1);  // above the up speed: the gearbox asks to shift up every step
  Step(0.125f);
  EXPECT_FALSE(box().isShifting);  // refused (still shifting), which ends the shift
  EXPECT_EQ(box().gear, kFirst);
  for (int step = 2; step <= 5; ++step) {
    Step(0.125f);
    EXPECT_EQ(box().gear, kFirst) << "locked in step " << step;
  }
  Step(0.125f);  // the lock ends in this step's timers and the shift goes through
  EXPECT_EQ(box().gear, kSecond);
  EXPECT_TRUE(box().isShifting);
}

TEST_F(Gearbox, WhileShiftingTheWheelsGetNothingAndTheEngineIdles) {
  box().gear = kFirst;
  box().fromEngineTorque = 300;
  box().isShifting = true;
  Roll(4, 1);
  car.previousSpeed = 4;
  car.inputs.yAxis = 1;
  Step();
  EXPECT_EQ(box().toWheelTorque, 0);
  car.engine.Main(car, 0.02f);
  // Idle, plus the held-back bump of a full throttle at 4 m/s.
  EXPECT_NEAR(car.engine.currentRpm, 700 + 2000.0f / 18, 0.1f);
}

struct ChoiceCase {
  const char* name;
  int gear;
  float load;
  float velocity;
  float direction;
  bool shifting;
  int gearAfter;
  bool shiftingAfter;
};

TEST_F(Gearbox, GearChoice) {
  const ChoiceCase cases[] = {
      {"reverse, throttle forward: to neutral", kReverse, 0, 0, 1, false, kNeutral, true},
      {"neutral, throttle forward: to first", kNeutral, 0, 0, 1, false, kFirst, true},
      {"neutral, throttle back, stopped: to reverse", kNeutral, 0, 0, -1, false, kReverse, true},
      {"neutral, throttle back, still rolling at 1.5 m/s", kNeutral, 0, 1.5f, -1, false, kNeutral, false},
      {"neutral, no throttle", kNeutral, 0, 0, 0, false, kNeutral, false},
      {"first, throttle back at 0.3 m/s: to reverse", kFirst, 0, 0.3f, -1, false, kReverse, true},
      {"first, throttle back at 0.5 m/s: not yet", kFirst, 0, 0.5f, -1, false, kFirst, false},
      {"first at 5 m/s: stays", kFirst, 0, 5, 1, false, kFirst, false},
      {"first at 5.5 m/s: up to second", kFirst, 0, 5.5f, 1, false, kSecond, true},
      {"first at 5.5 m/s under full load: stays", kFirst, 1, 5.5f, 1, false, kFirst, false},
      {"second below its down speed: to first", kSecond, 0, 3.9f, 1, false, kFirst, true},
      {"second just above its down speed: stays", kSecond, 0, 4.0f, 1, false, kSecond, false},
      {"first below its down speed: refused, ends a shift", kFirst, 0, 1, 1, true, kFirst, false},
      {"top gear at speed: nothing higher", kTop, 0, 30, 1, false, kTop, false},
      {"first, coasting at 5 m/s: stays", kFirst, 0, 5, 0, false, kFirst, false},
      {"first, coasting at 1 m/s: engine still above 400 rpm", kFirst, 0, 1, 0, false, kFirst, false},
      {"first, coasting at 0.7 m/s: to neutral", kFirst, 0, 0.7f, 0, false, kNeutral, true},
      {"first, rolling back at 3 m/s: to reverse", kFirst, 0, -3, 0, false, kReverse, true},
      {"first, rolling back at 0.5 m/s: reverse, then neutral", kFirst, 0, -0.5f, 0, false, kNeutral, true},
      {"reverse, no throttle: to neutral at once", kReverse, 0, 0, 0, false, kNeutral, true},
      {"reverse, driving backwards: stays", kReverse, 0, -3, -1, false, kReverse, false},
      // The idle test is signed: reverse's engine-side rpm is negative, so it always drops.
      {"reverse, rolling back at 3 m/s, no throttle: to neutral", kReverse, 0, -3, 0, false, kNeutral, true},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    box() = Transmission{};
    box().gear = c.gear;
    box().isShifting = c.shifting;
    car.engine.load = c.load;
    Roll(c.velocity, c.direction);
    Step();
    EXPECT_EQ(box().gear, c.gearAfter);
    EXPECT_EQ(box().isShifting, c.shiftingAfter);
  }
}

TEST_F(Gearbox, UpShiftsWaitForFourMetresPerSecond) {
  wheel.radius = 0.2f;  // small wheels: first gear's up speed is only 2.2 m/s
  struct Case {
    float speed;
    int gearAfter;
  } cases[] = {{3.9f, kFirst}, {4.1f, kSecond}};
  for (const Case& c : cases) {
    box() = Transmission{};
    box().gear = kFirst;
    Roll(c.speed, 1);
    Step();
    EXPECT_EQ(box().gear, c.gearAfter) << c.speed << " m/s";
  }
}

TEST_F(Gearbox, FromRestForwardGoesThroughNeutralAndWaitsForTheLock) {
  Roll(0, 1);
  int step = 0;
  int neutralAt = 0, firstAt = 0;
  while (step < 20 && box().gear != kFirst) {
    Step(0.125f);
    ++step;
    if (box().gear == kNeutral && !neutralAt) neutralAt = step;
    if (box().gear == kFirst) firstAt = step;
  }
  EXPECT_EQ(neutralAt, 1);
  // The lock counts from the step after the shift into neutral: 6 × 1/8 s = 0.75 s > 0.7 s.
  EXPECT_EQ(firstAt, 7);
}

TEST_F(Gearbox, ShiftSpeedsFollowTheRatios) {
  // With 0.5 m wheels and no load, each gear shifts up at 2700 rpm and down at 1400 rpm.
  for (int gear = kFirst; gear < kTop; ++gear) {
    const float ratio = box().gearRatios[static_cast<size_t>(gear)] * box().finalGearRatio;
    const float up = 2700 / ratio * 0.5f * 0.10472f;
    for (float delta : {-0.05f, 0.05f}) {
      box() = Transmission{};
      box().gear = gear;
      Roll(up + delta, 1);
      Step();
      const bool shifts = delta > 0 && up + delta > 4;
      EXPECT_EQ(box().gear, shifts ? gear + 1 : gear) << "gear index " << gear << " at " << up + delta;
    }
  }
}

}  // namespace
}  // namespace furrow::test
