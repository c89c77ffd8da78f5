// The field's rules on plain values: which implement works which state, the colour test's
// tolerance, and painting one triangle of a mesh.
#include <gtest/gtest.h>

#include "farming/field_rules.h"
#include "platform/geometry/mesh.h"
#include "platform/geometry/mesh_shapes.h"

namespace furrow::test {
namespace {

TEST(FieldRules, EachImplementWorksOneState) {
  using M = FarmingComponentMode;
  // Plowable, Seedable, Plantsgrow, Harvest.
  const struct Row {
    M mode;
    bool works[4];
  } table[] = {
      {M::Empty, {false, false, false, false}},       {M::Plow, {true, false, false, false}},
      {M::Seeder, {false, true, false, false}},       {M::HarvestWheat, {false, false, false, true}},
      {M::HarvestCorn, {false, false, false, true}},  {M::Trailer, {false, false, false, false}},
  };
  for (const Row& row : table)
    for (int s = 0; s < 4; ++s)
      EXPECT_EQ(ImplementWorksState(row.mode, static_cast<Farmstatus>(s)), row.works[s])
          << static_cast<int>(row.mode) << " on " << s;
  EXPECT_EQ(NextInCycle(Farmstatus::Plowable), Farmstatus::Seedable);
  EXPECT_EQ(NextInCycle(Farmstatus::Seedable), Farmstatus::Plantsgrow);
  EXPECT_EQ(NextInCycle(Farmstatus::Plantsgrow), Farmstatus::Harvest);
  EXPECT_EQ(NextInCycle(Farmstatus::Harvest), Farmstatus::Plowable);
}

TEST(FieldRules, ColoursMatchWithinTheirTolerance) {
  const Color black = Color::Black();
  struct Case {
    Color c;
    bool same;
  } cases[] = {
      {black, true},
      {{0.000009f, 0, 0, 1}, true},           // 8.1e-11
      {{0.000011f, 0, 0, 1}, false},          // 1.21e-10
      {{0.000006f, 0.000006f, 0.000006f, 1}, false},  // 1.08e-10 summed over three
      {{0, 0, 0, 0.99999f}, false},
      {Color::White(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameColor(c.c, black), c.same) << c.c.r << " " << c.c.g << " " << c.c.a;
}

TEST(FieldRules, PaintingLooksAtTheTrianglesFirstVertexOnly) {
  // A grid that shares its corners: painting a triangle colours its neighbours' corners too,
  // and a neighbour whose first vertex was painted so does not count.
  auto shared = shapes::Plane(2, 2, 1);  // triangles a-b-c and a-c-d share a and c
  shared->colors.assign(shared->vertices.size(), Color::Black());
  const unsigned before = shared->colorsVersion;
  EXPECT_EQ(PaintTriangle(*shared, 0, Color::Black(), Color::White()), Paint::Painted);
  EXPECT_GT(shared->colorsVersion, before);
  EXPECT_EQ(PaintTriangle(*shared, 1, Color::Black(), Color::White()), Paint::AlreadyWorked);
  EXPECT_EQ(shared->colors[static_cast<size_t>(shared->triangles[5])], Color::Black());  // d stays unworked

  auto unshared = shapes::Plane(2, 2, 1, 1, true);
  unshared->colors.assign(unshared->vertices.size(), Color::Black());
  EXPECT_EQ(PaintTriangle(*unshared, 0, Color::Black(), Color::White()), Paint::Painted);
  EXPECT_EQ(PaintTriangle(*unshared, 0, Color::Black(), Color::White()), Paint::AlreadyWorked);
  EXPECT_EQ(PaintTriangle(*unshared, 1, Color::Black(), Color::White()), Paint::Painted);

  // No such triangle, or no colour for its vertices: nothing to paint, nothing changed.
  EXPECT_EQ(PaintTriangle(*unshared, 2, Color::Black(), Color::White()), Paint::NotPaintable);
  EXPECT_EQ(PaintTriangle(*unshared, -1, Color::Black(), Color::White()), Paint::NotPaintable);
  auto bare = shapes::Plane(2, 2, 1);
  const unsigned bare_version = bare->colorsVersion;
  EXPECT_EQ(PaintTriangle(*bare, 0, Color::Black(), Color::White()), Paint::NotPaintable);
  EXPECT_TRUE(bare->colors.empty());
  EXPECT_EQ(bare->colorsVersion, bare_version);
}

}  // namespace
}  // namespace furrow::test
