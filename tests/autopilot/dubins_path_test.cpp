// Forward paths at a turning radius: they end on the goal facing the goal's way, never bend
// tighter than the radius, and are as short as the known cases say.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "autopilot/dubins_path.h"

namespace furrow::test {
namespace {

constexpr float kPi = 3.14159265f;

// The sharpest bend along a sampled path: the turn between segments over their length.
float SharpestBend(const GroundPath& path) {
  float sharpest = 0;
  const auto& p = path.points();
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    const Vector2 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
    const float turn = std::fabs(std::atan2(a.x * b.y - a.y * b.x, Vector2::Dot(a, b)));
    sharpest = std::max(sharpest, turn / ((a.Length() + b.Length()) / 2));
  }
  return sharpest;
}

TEST(DubinsPath, EndsOnTheGoalFacingItsWayAndTurnsNoTighterThanTheRadius) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-40, 40), angle(-kPi, kPi);
  for (int i = 0; i < 300; ++i) {
    const float a = angle(random), b = angle(random);
    const GroundPose from{{place(random), place(random)}, {std::sin(a), std::cos(a)}};
    const GroundPose to{{place(random), place(random)}, {std::sin(b), std::cos(b)}};
    const float radius = 3 + static_cast<float>(i % 5);
    const GroundPath path = DubinsPath(from, to, radius, 0.25f);
    ASSERT_GE(path.points().size(), 2u);
    EXPECT_LT(Vector2::Distance(path.front(), from.position), 1e-3f);
    EXPECT_LT(Vector2::Distance(path.back(), to.position), 1e-3f);
    // The last stretch points the goal's way; the first leaves the start's way.
    EXPECT_GT(Vector2::Dot(path.DirectionAt(path.length()), to.forward), 0.99f) << "case " << i;
    EXPECT_GT(Vector2::Dot(path.DirectionAt(0), from.forward), 0.99f) << "case " << i;
    EXPECT_LT(SharpestBend(path), 1.05f / radius) << "case " << i;
    EXPECT_GE(path.length(), Vector2::Distance(from.position, to.position) - 1e-3f);
  }
}

TEST(DubinsPath, KnownShortestPaths) {
  const float r = 5;
  // Straight ahead.
  EXPECT_NEAR(DubinsPath({{0, 0}, {0, 1}}, {{0, 30}, {0, 1}}, r).length(), 30, 0.05f);
  // A U-turn onto a line two radii to the right: half a circle.
  const GroundPath u = DubinsPath({{0, 0}, {0, 1}}, {{2 * r, 0}, {0, -1}}, r, 0.1f);
  EXPECT_NEAR(u.length(), kPi * r, 0.05f);
  EXPECT_GT(u.PointAt(u.length() / 2).y, r - 0.1f);  // it goes ahead first, not behind
  // A U-turn onto a line four radii to the right: quarter, straight, quarter.
  EXPECT_NEAR(DubinsPath({{0, 0}, {0, 1}}, {{4 * r, 0}, {0, -1}}, r, 0.1f).length(), kPi * r + 2 * r, 0.05f);
  // Facing away from the goal just behind: a loop of three turns rather than a reversal.
  const GroundPath back = DubinsPath({{0, 0}, {0, 1}}, {{0, -2}, {0, 1}}, r);
  EXPECT_GT(back.length(), 2 * kPi * r * 0.9f);
}

}  // namespace
}  // namespace furrow::test
