// The D-pad's choice of the next control: ahead in the pressed direction, and what lies
// straight that way before what is nearer but off to the side.
#include <gtest/gtest.h>

#include "platform/ui/pad_navigation.h"

namespace furrow::test {
namespace {

TEST(PadNavigation, TheNextControlIsAheadAndStraightThatWayFirst) {
  // A menu: three buttons in a column at x 100, a slider right of the middle one, and a
  // small button down and far to the right.
  const std::vector<PadTarget> menu = {
      {nullptr, {100, 500}, {}},  // 0 top
      {nullptr, {100, 400}, {}},  // 1 middle
      {nullptr, {100, 300}, {}},  // 2 bottom
      {nullptr, {300, 400}, {}},  // 3 right of the middle
      {nullptr, {400, 380}, {}},  // 4 further right, a little lower
      {nullptr, {160, 330}, {}},  // 5 near the middle, down and to the right
  };
  struct Case {
    Vector2 from, dir;
    int expected;
  } cases[] = {
      {{100, 500}, {0, -1}, 1},   // down from the top: the middle, straight below
      {{100, 400}, {0, -1}, 2},   // down from the middle: straight below (100) before 5 (70 down, 60 across: 190)
      {{100, 300}, {0, -1}, -1},  // nothing below the bottom one
      {{100, 400}, {1, 0}, 3},    // right: straight across before the lower, nearer one
      {{300, 400}, {1, 0}, 4},
      {{400, 380}, {-1, 0}, 3},
      {{100, 500}, {0, 1}, -1},   // nothing above the top
      {{100, 400}, {-1, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NearestInDirection(menu, c.from, c.dir), c.expected) << c.from.x << "," << c.from.y << " towards "
                                                                   << c.dir.x << "," << c.dir.y;
}

}  // namespace
}  // namespace furrow::test
