// Routes on the road network: along the centre lines, across junctions where roads cross, onto
// a lane whose end stops short of the road, and both ways round a ring.
#include <cmath>

#include <gtest/gtest.h>

#include "autopilot/road_network.h"

namespace furrow::test {
namespace {

// An avenue along z = 0, a road crossing it at x = 100, and a lane from (-50, -4) to (-50, -40)
// that stops 4 m short of the avenue.
RoadNetwork Town() {
  RoadNetwork roads;
  roads.AddRoad({{-200, 0}, {200, 0}});
  roads.AddRoad({{100, -100}, {100, 100}});
  roads.AddRoad({{-50, -4}, {-50, -40}});
  return roads;
}

float DistanceToRoads(Vector2 p) {
  const float toAvenue = std::fabs(p.y) + (std::fabs(p.x) > 200 ? 1e3f : 0);
  const float toCross = std::fabs(p.x - 100) + (std::fabs(p.y) > 100 ? 1e3f : 0);
  const float toLane = std::fabs(p.x + 50) + (p.y > -4 || p.y < -40 ? std::fabs(p.y + 22) - 18 : 0);
  return std::min({toAvenue, toCross, toLane});
}

TEST(RoadNetwork, RoutesAlongTheCentreLinesAcrossJunctionsAndOntoLanes) {
  const RoadNetwork roads = Town();
  // From beside the lane's far end to beside the crossing road's north end.
  const GroundPath route = roads.Route({-55, -38}, {104, 90});
  ASSERT_GE(route.points().size(), 4u);
  EXPECT_LT(Vector2::Distance(route.front(), {-50, -38}), 0.01f);
  EXPECT_LT(Vector2::Distance(route.back(), {100, 90}), 0.01f);
  // Up the lane, along the avenue, up the crossing road: about 34 + 4 + 150 + 90.
  EXPECT_NEAR(route.length(), 34 + 4 + 150 + 90, 1.0f);
  for (float s = 0; s < route.length(); s += 1) EXPECT_LT(DistanceToRoads(route.PointAt(s)), 4.1f) << s;
}

TEST(RoadNetwork, ARingRoadIsJoinedAtItsSeamAndTheShorterWayIsTaken) {
  RoadNetwork roads;
  roads.AddRoad({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  // From just after the seam to just before it: the short way across the seam.
  const GroundPath route = roads.Route({5, -1}, {-1, 5});
  EXPECT_NEAR(route.length(), 10, 0.1f);
  EXPECT_TRUE(roads.Route({5, -1}, {-1, 5}).length() < 100);
  // Without roads there is no route.
  EXPECT_TRUE(RoadNetwork().Route({0, 0}, {1, 1}).empty());
}

}  // namespace
}  // namespace furrow::test
