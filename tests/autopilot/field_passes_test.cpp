// Passes over a field: one per row, each row once, across the whole field with the overrun,
// alternating in direction, consecutive ones far enough apart for a forward U-turn, starting
// at the corner nearest the vehicle.
#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "autopilot/field_passes.h"

namespace furrow::test {
namespace {

TEST(FieldPasses, EveryRowOnceWideTurnsAlternatingFromTheNearestCorner) {
  FieldRectangle field;
  field.centre = {-75, -105};
  field.along = {1, 0};
  field.length = 60;
  field.width = 40;
  field.rows = 15;
  const float pitch = 40.0f / 15;
  struct Case {
    Vector2 entry;
    float radius;
  } cases[] = {{{-120, -130}, 4.8f}, {{-30, -80}, 4.8f}, {{-120, -80}, 2}, {{-70, -200}, 9}};
  for (const Case& c : cases) {
    const std::vector<FieldPass> passes = PlanPasses(field, c.radius, c.entry, 4);
    ASSERT_EQ(passes.size(), 15u);
    std::set<int> rows;
    for (size_t i = 0; i < passes.size(); ++i) {
      const FieldPass& p = passes[i];
      rows.insert(p.row);
      EXPECT_NEAR(Vector2::Distance(p.start, p.end), 68, 1e-3f);
      // Through the middle of its row.
      const float across = -(p.start.y - field.centre.y);  // the right of +x is -z
      EXPECT_NEAR(across, -20 + pitch * (static_cast<float>(p.row) + 0.5f), 1e-3f);
      if (i > 0) {
        // The next pass starts where the last ended, on the same headland, going back.
        EXPECT_LT(std::fabs(p.start.x - passes[i - 1].end.x), 1e-3f);
        // Far enough apart for the turn, where the field has three strides of rows.
        const int gap = std::abs(p.row - passes[i - 1].row);
        const int stride = static_cast<int>(std::ceil(2 * c.radius / pitch));
        if (15 >= 3 * stride) EXPECT_GE(gap, stride) << "pass " << i;
        else EXPECT_GE(gap, stride - 1) << "pass " << i;
      }
    }
    EXPECT_EQ(rows.size(), 15u);
    // The first pass starts at the end of the field nearest the vehicle, on its side.
    EXPECT_LT(Vector2::Distance(passes[0].start, c.entry), Vector2::Distance(passes[0].end, c.entry));
    const bool highSide = c.entry.y < field.centre.y;  // -z is the right, the high rows
    EXPECT_EQ(passes[0].row < 7, !highSide) << c.entry.x << "," << c.entry.y;
  }
}

TEST(FieldPasses, OnlyTheRowsAsked) {
  FieldRectangle field;
  field.length = 20;
  field.width = 10;
  field.rows = 5;
  const std::vector<FieldPass> passes = PlanPasses(field, 1, {-50, 0}, 0, {1, 3});
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(std::min(passes[0].row, passes[1].row), 1);
  EXPECT_EQ(std::max(passes[0].row, passes[1].row), 3);
}

}  // namespace
}  // namespace furrow::test
