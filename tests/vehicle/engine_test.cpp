// The engine: the power table's lookup exactly as the game reads it, the engine step (rpm,
// torque, load and the held-back rev bump) and the turbo.
#include <cmath>

#include <gtest/gtest.h>

#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

constexpr float kStep = 0.02f;

float TableTorque(float kw, float rpm) { return kw * 9549.0f / (rpm + 1.0f); }

TEST(PowerTable, ThousandBelowPlusFractionOfTheNextEntry) {
  // With the default table {0, 30, 60, 80, 95, 105, 100}. The curve steps down at each
  // thousand: it is not a blend between neighbours.
  struct Case {
    float rpm, kw;
  } cases[] = {
      {0, 0},      {700, 21},      {999, 29.97f}, {1000, 30},  {1500, 60},
      {1999, 89.94f}, {2000, 60},  {2500, 100},   {4200, 116}, {5900, 195},
  };
  Engine engine;
  for (const Case& c : cases) {
    engine.currentRpm = c.rpm;
    EXPECT_NEAR(engine.getPowerAtRpm(engine.powerArray, c.rpm), c.kw, 1e-2) << c.rpm << " rpm";
  }
}

TEST(PowerTable, FractionComesFromTheEnginesOwnRpm) {
  Engine engine;
  engine.currentRpm = 1250;
  // The index follows the argument, the fraction the engine's rpm.
  EXPECT_NEAR(engine.getPowerAtRpm(engine.powerArray, 3100), 80 + 0.25f * 95, 1e-3);
}

TEST(PowerTable, EntriesPastTheEndReadAsNothing) {
  Engine engine;
  engine.powerArray = {0, 30};
  engine.currentRpm = 1500;
  EXPECT_NEAR(engine.getPowerAtRpm(engine.powerArray, 1500), 30, 1e-3);
  engine.currentRpm = 7000;
  EXPECT_EQ(engine.getPowerAtRpm(engine.powerArray, 7000), 0);
}

struct EngineCase {
  const char* name;
  float toEngineRpm;
  bool shifting;
  float speed, previousSpeed, yAxis, direction;
  float torque, rpmAfter, load;
};

TEST(EngineStep, RpmTorqueAndLoad) {
  const EngineCase cases[] = {
      {"standing start, full throttle", 0, false, 0, 0, 1, 1, TableTorque(21, 700), 1700, 1},
      {"at rest, half throttle", 0, false, 0, 0, 0.5f, 1, TableTorque(21, 700), 1200, 0.5f},
      {"braking: no load, no bump", 0, false, 0, 0, -1, -1, TableTorque(21, 700), 700, 0},
      {"reverse throttle: no load", -1500, false, 2, 2, -1, -1, TableTorque(60, 1500), 1500, 0},
      {"released throttle: no bump", 1500, false, 3, 3, 0, 0, TableTorque(60, 1500), 1500, 0},
      {"accelerating freely: no load", 2100, false, 10, 9, 1, 1, TableTorque(68, 2100), 2100, 0},
      {"cruising: bump fades with speed", 2100, false, 10, 10, 1, 1, TableTorque(68, 2100),
       2100 + 2000.0f / 102.0f, 1},
      {"over the limit: clamped", 5000, false, 20, 20, 1, 1, TableTorque(116, 4200), 4200, 1},
      {"shifting: torque from the wheels, then idle", 2500, true, 10, 10, 1, 1, TableTorque(100, 2500),
       700 + 2000.0f / 102.0f, 1},
  };
  for (const EngineCase& c : cases) {
    SCOPED_TRACE(c.name);
    CarController car;
    car.transmission.toEngineRpm = c.toEngineRpm;
    car.transmission.isShifting = c.shifting;
    car.speed = c.speed;
    car.previousSpeed = c.previousSpeed;
    car.inputs.yAxis = c.yAxis;
    car.inputs.direction = c.direction;
    car.engine.Main(car, kStep);
    EXPECT_NEAR(car.transmission.fromEngineTorque, c.torque, 0.05f);
    EXPECT_NEAR(car.engine.currentRpm, c.rpmAfter, 0.05f);
    EXPECT_NEAR(car.engine.load, c.load, 1e-4f);
  }
}

TEST(EngineStep, RpmStaysBetweenIdleAndLimit) {
  CarController car;
  for (float wheelRpm : {-9000.0f, -800.0f, 0.0f, 300.0f, 4199.0f, 12000.0f}) {
    for (float throttle : {-1.0f, 0.0f, 0.3f, 1.0f}) {
      car.transmission.toEngineRpm = wheelRpm;
      car.inputs.yAxis = throttle;
      car.inputs.direction = throttle > 0 ? 1.0f : (throttle < 0 ? -1.0f : 0.0f);
      car.engine.Main(car, kStep);
      EXPECT_GE(car.engine.currentRpm, car.engine.minRpm) << wheelRpm << " " << throttle;
      EXPECT_LE(car.engine.currentRpm, car.engine.maxRpm) << wheelRpm << " " << throttle;
    }
  }
}

TEST(Turbo, SpinsUpTowardsItsShareOfTheEngineRpm) {
  Engine engine;
  engine.currentRpm = engine.maxRpm;
  Turbine& turbo = engine.turbine;
  turbo.Main(engine, kStep);
  EXPECT_NEAR(turbo.rpm, 1000, 1e-2);  // closes 1 % of the gap per 0.02 s step
  for (int i = 1; i < 100; ++i) turbo.Main(engine, kStep);
  EXPECT_NEAR(turbo.rpm, 100000 * (1 - std::pow(0.99, 100)), 5);
  for (int i = 0; i < 3000; ++i) turbo.Main(engine, kStep);
  EXPECT_NEAR(turbo.rpm, turbo.maxRpm, 1);
  EXPECT_LE(turbo.rpm, turbo.maxRpm);

  engine.currentRpm = engine.maxRpm / 2;  // target halves; the turbo winds down towards it
  turbo.Main(engine, kStep);
  EXPECT_NEAR(turbo.rpm, 100000 - 0.01f * 50000, 2);
}

TEST(Turbo, StopsAtOnceAtOrBelowItsStartRpm) {
  Engine engine;
  engine.turbine.startRpm = 2000;
  engine.turbine.rpm = 80000;
  engine.currentRpm = 2000;
  engine.turbine.Main(engine, kStep);
  EXPECT_EQ(engine.turbine.rpm, 0);
  engine.currentRpm = 2001;
  engine.turbine.Main(engine, kStep);
  EXPECT_GT(engine.turbine.rpm, 0);
}

TEST(Turbo, FullBoostAddsThePowerModifier) {
  CarController car;
  car.engine.hasTurbine = true;
  car.engine.currentRpm = car.engine.maxRpm;
  car.engine.turbine.rpm = car.engine.turbine.maxRpm;
  car.transmission.toEngineRpm = 4200;
  car.engine.Main(car, kStep);
  EXPECT_NEAR(car.transmission.fromEngineTorque, 1.3f * TableTorque(116, 4200), 0.05f);
}

TEST(Turbo, SeesTheEngineRpmOfTheStepBefore) {
  CarController car;
  car.engine.hasTurbine = true;
  car.engine.currentRpm = 4200;       // last step
  car.transmission.toEngineRpm = 0;   // this step the engine falls to idle
  car.engine.Main(car, kStep);
  EXPECT_NEAR(car.engine.turbine.rpm, 1000, 1e-2);
  // Its boost in this step is the one it just reached.
  EXPECT_NEAR(car.transmission.fromEngineTorque, TableTorque(21, 700) * (1 + 0.01f * 0.3f), 0.05f);
}

}  // namespace
}  // namespace furrow::test
