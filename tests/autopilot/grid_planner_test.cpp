// The way around obstacles on the grid: through the one gap in a wall, clear at every point,
// nothing when there is no way, and a start or goal that touches an obstacle allowed.
#include <gtest/gtest.h>

#include "autopilot/grid_planner.h"

namespace furrow::test {
namespace {

// A wall along x = 0 from z = -20 to 20 with a gap at 10..14.
bool Wall(Vector2 p) { return p.x > -1 && p.x < 1 && p.y > -20 && p.y < 20 && !(p.y > 10 && p.y < 14); }

GridSearch Area() {
  GridSearch s;
  s.min = {-30, -30};
  s.max = {30, 30};
  s.cell = 0.5f;
  return s;
}

TEST(GridPlanner, GoesThroughTheGapAndEveryLegIsClear) {
  const std::vector<Vector2> legs = PlanAround({-10, 0}, {10, 0}, Area(), Wall);
  ASSERT_GE(legs.size(), 3u);
  EXPECT_EQ(legs.front(), (Vector2{-10, 0}));
  EXPECT_EQ(legs.back(), (Vector2{10, 0}));
  bool throughGap = false;
  for (size_t i = 0; i + 1 < legs.size(); ++i) {
    EXPECT_TRUE(ClearLine(legs[i], legs[i + 1], 0.1f, Wall)) << "leg " << i;
    if ((legs[i].x < 0) != (legs[i + 1].x < 0)) {
      const float t = -legs[i].x / (legs[i + 1].x - legs[i].x);
      const float z = legs[i].y + t * (legs[i + 1].y - legs[i].y);
      throughGap = z > 10 && z < 14;
    }
  }
  EXPECT_TRUE(throughGap);
  // A straight line in the open needs no corner.
  EXPECT_EQ(PlanAround({-10, -25}, {10, -25}, Area(), Wall).size(), 2u);
}

TEST(GridPlanner, NoWayThroughAClosedWallAndBlockedEndsAllowed) {
  auto closed = [](Vector2 p) { return p.x > -1 && p.x < 1; };
  EXPECT_TRUE(PlanAround({-10, 0}, {10, 0}, Area(), closed).empty());
  // The goal inside the wall (an implement the vehicle drives up to): reached, and only the
  // last metres touch it.
  GridSearch near = Area();
  near.endClearance = 2;
  const std::vector<Vector2> legs = PlanAround({-10, 0}, {0, 5}, near, Wall);
  ASSERT_FALSE(legs.empty());
  EXPECT_EQ(legs.back(), (Vector2{0, 5}));
}

}  // namespace
}  // namespace furrow::test
