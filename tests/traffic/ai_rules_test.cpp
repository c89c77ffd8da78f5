// The AI car's plain rules: the smooth blend, the steering toward a node with its lane offset
// and avoidance bias (saturating at 65/60), the horn's four seconds, the removal test and the
// junction exit draw.
#include <set>

#include <gtest/gtest.h>

#include "platform/math/random.h"
#include "traffic/ai_driving_rules.h"

namespace furrow::test {
namespace {

TEST(AIRules, TheBlendEasesInAndOutAndClampsItsFraction) {
  struct Case {
    float t, expected;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {3, 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Blend(10, 20, c.t), 10 + 10 * c.expected) << c.t;
}

TEST(AIRules, TheCruisingThrottleIsAFifthAndAThirdOfThatAfterASwerve) {
  EXPECT_FLOAT_EQ(CruiseAccel(1) * 5, 0.2f);
  EXPECT_FLOAT_EQ(CruiseAccel(3) * 5, 0.2f / 3);
}

TEST(AIRules, SteeringAimsBesideTheNodeAndSaturatesAt65Over60) {
  struct Case {
    Vector3 target;
    float side, bias, expectedAngle;
  } cases[] = {
      {{0, 0, 10}, 0, 0, 0},
      {{0, 0, 10}, 10, 0, 45},      // the lane offset pulls to the right
      {{-10, 0, 10}, 0, 0, -45},
      {{0, 0, 10}, 0, 60, 60},      // avoidance bias
      {{0, 0, -10}, 0, 0, 65},      // behind: as far as it goes
      {{-10, 0, -1}, 0, 0, -65},
      {{10, 0, 10}, 0, 60, 65},
  };
  for (const Case& c : cases) {
    const SteerOutput out = SteerToward(c.target, c.side, c.bias, 0, 3);
    EXPECT_NEAR(out.targetAngle, c.expectedAngle, 1e-3) << c.target.x << "," << c.target.z;
    EXPECT_NEAR(out.steer, c.expectedAngle / 60, 1e-3);  // steerSpeed 3: straight to the target
  }
  // A slower blend moves part of the way.
  EXPECT_NEAR(SteerToward({0, 0, -10}, 0, 0, 0, 1.5f).steer, 65.0f / 60 * 0.5f, 1e-4);
}

TEST(AIRules, TheHornSoundsAfterFourSecondsBlockedAndAgainEveryFourWhileItLasts) {
  float wait = 0;
  std::vector<float> sounded;
  for (int frame = 1; frame <= 600; ++frame)  // ten seconds at 60 frames a second
    if (HornDue(wait, true, 1.0f / 60)) sounded.push_back(frame / 60.0f);
  ASSERT_EQ(sounded.size(), 2u);
  EXPECT_NEAR(sounded[0], 4.0f, 0.02f);
  EXPECT_NEAR(sounded[1], 8.0f, 0.04f);
  EXPECT_FALSE(HornDue(wait, false, 1));
  EXPECT_EQ(wait, 0);
}

TEST(AIRules, ACarGoesOnlyFarAwayAndOutOfSight) {
  EXPECT_TRUE(ShouldRemove(110.5f, 110, false));
  EXPECT_FALSE(ShouldRemove(110.5f, 110, true));
  EXPECT_FALSE(ShouldRemove(110, 110, false));
  EXPECT_FALSE(ShouldRemove(5000, 110, true));
}

TEST(AIRules, AnExitIsNeitherTheRoadLeftNorFarToTheLeft) {
  const Vector3 car{0, 0, 0}, left{-1, 0, 0};  // heading +z
  EXPECT_TRUE(ExitAcceptable(false, car, {0, 0, 14}, left));    // straight on
  EXPECT_TRUE(ExitAcceptable(false, car, {14, 0, 0}, left));    // right
  EXPECT_TRUE(ExitAcceptable(false, car, {-9, 0, 0}, left));    // a little to the left
  EXPECT_FALSE(ExitAcceptable(false, car, {-14, 0, 0}, left));  // across the oncoming lane
  EXPECT_FALSE(ExitAcceptable(true, car, {0, 0, -14}, left));   // back where it came from
}

TEST(AIRules, TheExitDrawTakesTheOnlyWayAtOnceAndTheLastDrawWhenNoneWillDo) {
  Random random(7);
  int asked = 0;
  EXPECT_EQ(DrawExit(1, random, [&](int) { return ++asked, false; }), 1);
  EXPECT_EQ(asked, 0);
  DrawExit(4, random, [&](int) { return ++asked, false; });
  EXPECT_EQ(asked, 99);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(DrawExit(4, random, [](int k) { return k == 2 || k == 3; }));
  EXPECT_EQ(drawn, (std::set<int>{2, 3}));
}

}  // namespace
}  // namespace furrow::test
