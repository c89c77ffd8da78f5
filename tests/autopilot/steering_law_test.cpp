// The steering law on plain numbers: the arc it picks, the steering that drives that arc at a
// given speed, the speed plan and the all-or-nothing brake.
#include <cmath>

#include <gtest/gtest.h>

#include "autopilot/steering_law.h"

namespace furrow::test {
namespace {

SteeringGeometry Tractor() {
  SteeringGeometry g;
  g.wheelbase = 2.4f;
  g.maxSteeringAngle = 40;
  g.speedSensitiveSteering = 7;
  return g;
}

TEST(SteeringLaw, PursuitTurnsTowardsTheTargetOnTheArcThroughIt) {
  const GroundPose facingNorth{{0, 0}, {0, 1}};
  struct Case {
    Vector2 target;
    float curvature;
  } cases[] = {
      {{0, 10}, 0},          // straight ahead
      {{2, 2}, 0.5f},        // right: the circle of radius 2 through both points
      {{-2, 2}, -0.5f},      // left
      {{5, 0}, 0.4f},        // abeam: radius 2.5
      {{1, -5}, 1.0f},       // behind and right: full right
      {{-1, -5}, -1.0f},     // behind and left: full left
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PursuitCurvature(facingNorth, c.target), c.curvature, 1e-5f) << c.target.x << "," << c.target.y;
  // The same in a pose facing east (+x): its right is -z.
  const GroundPose facingEast{{10, 10}, {1, 0}};
  EXPECT_NEAR(PursuitCurvature(facingEast, {12, 8}), 0.5f, 1e-5f);
}

TEST(SteeringLaw, SteeringDrivesTheArcAndTightensNoFurtherThanTheWheelsTurn) {
  const SteeringGeometry g = Tractor();
  // Standstill: 40 degrees of wheel at full steer, a 2.86 m turn.
  EXPECT_NEAR(g.MinTurnRadius(0), 2.4f / std::tan(40 * 3.14159265f / 180), 1e-4f);
  // At 10 m/s the wheels turn 40 / 1.7 degrees: the tightest turn is wider.
  EXPECT_NEAR(g.MinTurnRadius(10), 2.4f / std::tan(40 / 1.7f * 3.14159265f / 180), 1e-4f);
  // An arc of half the tightest curvature needs about half the steering (by the angle).
  const float tightest = 1 / g.MinTurnRadius(4);
  EXPECT_NEAR(g.SteerFor(tightest, 4), 1, 1e-4f);
  EXPECT_NEAR(g.SteerFor(-tightest, 4), -1, 1e-4f);
  EXPECT_GT(g.SteerFor(tightest / 2, 4), 0.45f);
  EXPECT_LT(g.SteerFor(tightest / 2, 4), 0.6f);
  // Beyond the wheels' reach: full steer, no more.
  EXPECT_EQ(g.SteerFor(10 * tightest, 4), 1);
}

TEST(SteeringLaw, SpeedPlanAndBrake) {
  EXPECT_NEAR(StoppingSpeed(8, 1), 4, 1e-5f);
  EXPECT_EQ(StoppingSpeed(-1, 1), 0);
  EXPECT_NEAR(BendSpeed(0.5f, 2, 10), 2, 1e-5f);
  EXPECT_EQ(BendSpeed(0, 2, 10), 10);

  const SpeedControl control;
  struct Case {
    float speed, target;
    float throttleMin, throttleMax;
    bool brake;
  } cases[] = {
      {0, 5, 1, 1, false},          // standing, far from the wanted speed: full throttle
      {5, 5, 0.1f, 0.2f, false},    // at speed: the holding throttle
      {5.5f, 5, 0, 0, false},       // a little fast: coast
      {6.5f, 5, 0, 0, true},        // clearly fast: the brake
      {2, 0, 0, 0, true},           // stop
      {0.1f, 0, 0, 0, true},        // stopped: keep the brake on
      {0, -2, -1, -1, false},       // backwards from rest: full reverse throttle
      {-2, -2, -0.2f, -0.1f, false},  // reversing at speed: holding throttle backwards
      {-1, 3, 0, 0, true},          // rolling back while wanting forward: brake first
  };
  for (const Case& c : cases) {
    DriveCommand command;
    control.Apply(c.speed, c.target, command);
    EXPECT_EQ(command.brake, c.brake) << c.speed << " -> " << c.target;
    EXPECT_GE(command.throttle, c.throttleMin - 1e-6f) << c.speed << " -> " << c.target;
    EXPECT_LE(command.throttle, c.throttleMax + 1e-6f) << c.speed << " -> " << c.target;
  }
}

}  // namespace
}  // namespace furrow::test
