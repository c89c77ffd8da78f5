// The on-screen steering wheel: the finger geometry, turning with the dead zone and the lock,
// the spring-back, the locked wheel, and its value rounded to hundredths.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "vehicle/debug_info.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/steering_wheel_math.h"

namespace furrow::test {
namespace {

// A point at `radius` from the centre, `degrees` clockwise from straight up.
Vector2 OnDial(float degrees, float radius = 100) {
  const float r = degrees * 3.14159265f / 180;
  return {radius * std::sin(r), radius * std::cos(r)};
}

TEST(WheelGeometry, FingerAngleFromStraightUp) {
  struct Case {
    Vector2 finger;
    float degrees;
  } cases[] = {{{0, 10}, 0}, {{10, 0}, 90}, {{0, -10}, 180}, {{-10, 0}, 90}, {{10, 10}, 45}, {{-10, -10}, 135},
               {{0, 0}, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(wheel_math::FingerAngle({0, 0}, c.finger), c.degrees, 1e-3) << c.finger.x << ", " << c.finger.y;
  EXPECT_NEAR(wheel_math::FingerAngle({200, 50}, {210, 50}), 90, 1e-3);
}

TEST(WheelGeometry, InputRoundsToHundredthsHalfToEven) {
  struct Case {
    float angle, maxAngle, input;
  } cases[] = {
      {45, 180, 0.25f}, {1, 200, 0}, {3, 200, 0.02f}, {5, 200, 0.02f}, {7, 200, 0.04f},
      {-1, 200, 0},     {-5, 200, -0.02f}, {500, 500, 1}, {-500, 500, -1}, {0, 500, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(wheel_math::WheelInput(c.angle, c.maxAngle), c.input) << c.angle << " of " << c.maxAngle;
}

// A wheel centred at the origin with the finger down at the top of the dial.
class Wheel : public ::testing::Test {
 protected:
  void SetUp() override { wheel.SetCenter({0, 0}); }
  // Puts a finger down at `from` and drags it through `path`, one frame per point.
  void Turn(float from, std::initializer_list<float> path) {
    wheel.OnPointerDown(OnDial(from));
    wheel.Advance(1);
    for (float at : path) {
      wheel.OnDrag(OnDial(at));
      last = wheel.Advance(1);
    }
  }
  SteeringWheel wheel;
  SteeringWheel::Look last;
};

TEST_F(Wheel, FingerDownTheRightSideTurnsRightAndTheImageFollows) {
  Turn(10, {40, 70});
  EXPECT_NEAR(wheel.angle(), 60, 1e-3);
  ASSERT_TRUE(last.rotationZ.has_value());
  EXPECT_NEAR(*last.rotationZ, -60, 1e-3);  // clockwise on screen
  ASSERT_TRUE(last.opacity.has_value());
  EXPECT_EQ(*last.opacity, wheel.activeAlpha);
  EXPECT_TRUE(wheel.isPressed());
}

TEST_F(Wheel, FingerDownTheLeftSideTurnsLeft) {
  Turn(-90, {-135});
  EXPECT_NEAR(wheel.angle(), -45, 1e-3);
}

TEST_F(Wheel, StopsAtTheLock) {
  // Three turns clockwise in 30° steps (each pass over the top or the bottom of the dial
  // counts nothing, as the finger angle is unsigned): 900° asked, 500° given.
  std::vector<float> path;
  for (int i = 1; i <= 35; ++i) path.push_back(static_cast<float>(15 + i * 30));
  wheel.OnPointerDown(OnDial(15));
  wheel.Advance(1);
  for (float at : path) {
    wheel.OnDrag(OnDial(at));
    wheel.Advance(1);
  }
  EXPECT_EQ(wheel.angle(), 500);
  EXPECT_EQ(wheel.GetInput(), 1);
  EXPECT_EQ(wheel.GetAngle(), 500);
}

TEST_F(Wheel, DeadZoneHoldsTheWheelButTracksTheFinger) {
  wheel.OnPointerDown({0, 4});  // inside the 5 px dead zone, at 0°
  wheel.Advance(1);
  wheel.OnDrag({4, 0});  // still inside, now at 90°
  wheel.Advance(1);
  EXPECT_EQ(wheel.angle(), 0);
  wheel.OnDrag({50, 0});  // out of the zone at the same 90°: no jump
  wheel.Advance(1);
  EXPECT_NEAR(wheel.angle(), 0, 1e-4);
  wheel.OnDrag(OnDial(120, 50));
  wheel.Advance(1);
  EXPECT_NEAR(wheel.angle(), 30, 1e-3);
}

TEST_F(Wheel, SpringsBackByItsFreeSpeedThenSnapsToTheCentre) {
  Turn(90, {115});
  ASSERT_NEAR(wheel.angle(), 25, 1e-3);
  wheel.OnEndDrag();
  const float expected[] = {15, 5};
  for (float e : expected) {
    last = wheel.Advance(1);
    EXPECT_NEAR(wheel.angle(), e, 1e-3);
    ASSERT_TRUE(last.rotationZ.has_value());
    EXPECT_NEAR(*last.rotationZ, -e, 1e-3);
    EXPECT_EQ(*last.opacity, wheel.defaultAlpha);
  }
  last = wheel.Advance(1);  // |10| > |5|: straight to the centre, the image a frame later
  EXPECT_EQ(wheel.angle(), 0);
  EXPECT_FALSE(last.rotationZ.has_value());
  last = wheel.Advance(1);
  ASSERT_TRUE(last.rotationZ.has_value());
  EXPECT_EQ(*last.rotationZ, 0);
}

TEST_F(Wheel, LiftingEveryFingerReleasesItWithoutAnEndOfDrag) {
  Turn(90, {115});
  wheel.Advance(0);
  EXPECT_FALSE(wheel.isHold);
  EXPECT_NEAR(wheel.angle(), 15, 1e-3);
}

TEST_F(Wheel, ALockedWheelKeepsItsAngleWhileHeld) {
  Turn(90, {120});
  wheel.Interactable = false;
  wheel.OnDrag(OnDial(170));
  for (int i = 0; i < 5; ++i) last = wheel.Advance(1);
  EXPECT_NEAR(wheel.angle(), 30, 1e-3);
  EXPECT_FALSE(last.opacity.has_value());
  ASSERT_TRUE(last.rotationZ.has_value());
  EXPECT_NEAR(*last.rotationZ, -30, 1e-3);
}

TEST_F(Wheel, DebugTextShowsValueAngleAndHold) {
  Turn(0, {45, 90, 125.5f});
  EXPECT_EQ(DebugInfo::Describe(wheel), "Input value: 0.25 Angle value: 125 Pressed: True");
  wheel.OnEndDrag();
  wheel.Advance(1);
  EXPECT_EQ(DebugInfo::Describe(wheel), "Input value: 0.23 Angle value: 115 Pressed: False");
}

}  // namespace
}  // namespace furrow::test
