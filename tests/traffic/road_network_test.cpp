// The road network: node and junction set-up (which end a node's junction lies at, the lane
// mode inherited from the neighbours and then from the junction for the whole road), the light
// phases with and without a third group, the network laid out from road lines, and the one
// laid out on the shipped map.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/shipped_map_test.h"
#include "platform/render/renderer.h"
#include "traffic/ai_contoller.h"
#include "traffic/road_graph.h"
#include "traffic/traffic_light.h"
#include "traffic/vehicle_way.h"
#include "traffic/vehicle_ways.h"
#include "traffic/traffic_world.h"

namespace furrow::test {
namespace {

Json Node(const std::string& name, const std::string& before, const std::string& next, int mode) {
  return {{"name", name},
          {"components", {{{"type", "VehicleWay"}, {"fields", {{"way_before", before}, {"way_next", next}, {"mode", mode}}}}}}};
}

class NetworkSetUp : public TrafficWorld {};

TEST_F(NetworkSetUp, ANodeNotesItsJunctionEndAndInheritsItsModeFromANeighbour) {
  const std::string r = "/AIContoller/";
  Load({{{"name", "AIContoller"},
         {"components", {{{"type", "AIContoller"}}}},
         {"children",
          {{{"name", "J"}, {"components", {{{"type", "VehicleWays"}}}}},
           Node("Centre", r + "J", r + "J", 2),
           Node("Side", r + "J", r + "J", 1),
           Node("Unset", r + "J", r + "J", 0),
           // way_before a junction: way_next's mode.
           Node("AfterJunction", r + "J", r + "Centre", 0),
           // way_before a node with a mode wins over way_next.
           Node("BeforeWins", r + "Side", r + "Centre", 0),
           // way_before a node still at 0: way_next's.
           Node("BeforeUnset", r + "Unset", r + "Centre", 0),
           // way_next a junction and way_before at 0: stays 0.
           Node("NoneToTake", r + "Unset", r + "J", 0),
           // an authored mode is kept.
           Node("Authored", r + "Side", r + "Centre", 2)}}}});
  struct Case {
    const char* node;
    const char* current;
    int mode;
  } cases[] = {
      {"AfterJunction", "before", 2}, {"BeforeWins", "before", 1}, {"BeforeUnset", "before", 2},
      {"NoneToTake", "next", 0},      {"Authored", "before", 2},   {"Unset", "next", 0},
  };
  for (const Case& c : cases) {
    const VehicleWay& way = At<VehicleWay>(r + c.node);
    EXPECT_EQ(way.current, c.current) << c.node;
    EXPECT_EQ(way.mode, c.mode) << c.node;
    EXPECT_EQ(way.ACScript.get(), &At<AIContoller>("/AIContoller")) << c.node;
    EXPECT_EQ(way.AIController.get(), &world.FindByPath("/AIContoller")->transform()) << c.node;
  }
}

TEST_F(NetworkSetUp, AWholeRoadTakesTheModeItsStartJunctionGivesIt) {
  const std::string j = "/AIContoller/Junctions/";
  Json start = {{"name", "Start"}, {"components", {{{"type", "VehicleWays"}, {"fields", {{"way1", "/AIContoller/Paths/Lane/1"}, {"way1Mode", 2}}}}}}};
  Json end = {{"name", "End"}, {"components", {{{"type", "VehicleWays"}, {"fields", {{"way1", "/AIContoller/Paths/Lane/4"}, {"way1Mode", 1}}}}}}};
  Load({{{"name", "AIContoller"},
         {"components", {{{"type", "AIContoller"}}}},
         {"children",
          {{{"name", "Paths"}, {"children", {Road("Lane", 4, {0, 14}, {0, 16}, j + "Start", j + "End", 1)}}},
           {{"name", "Junctions"}, {"children", {start, end}}}}}}});
  // At creation the junctions set their approach nodes; the road follows its first node on
  // the first frame.
  EXPECT_EQ(At<VehicleWay>("/AIContoller/Paths/Lane/1").mode, 2);
  EXPECT_EQ(At<VehicleWay>("/AIContoller/Paths/Lane/2").mode, 1);
  Frames(1);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(At<VehicleWay>("/AIContoller/Paths/Lane/" + std::to_string(k)).mode, 2) << k;
  EXPECT_EQ(At<VehicleWay>("/AIContoller/Paths/Lane/1").current, "before");
  EXPECT_EQ(At<VehicleWay>("/AIContoller/Paths/Lane/4").current, "next");
}

// One junction with one node in each of its groups, the third group with or without its node.
class Phases : public TrafficWorld {
 protected:
  void Make(float phaseTime, bool third) {
    groups_ = third ? 3 : 2;
    Json groups = {{"traffic", true}, {"TrafficTime", phaseTime},
                   {"TrafficWays1", {"/G1"}}, {"TrafficWays2", {"/G2"}},
                   {"TrafficWays3", third ? Json::array({"/G3"}) : Json::array()}};
    Load({{{"name", "Junction"}, {"components", {{{"type", "VehicleWays"}, {"fields", groups}}}}},
          Node("G1", "/Junction", "/Junction", 1), Node("G2", "/Junction", "/Junction", 1),
          Node("G3", "/Junction", "/Junction", 1)});
  }
  VehicleWays& junction() { return At<VehicleWays>("/Junction"); }
  // The green group as the nodes show it (0: none green).
  int Green() {
    int green = 0;
    for (int g = 1; g <= groups_; ++g)
      if (!At<VehicleWay>("/G" + std::to_string(g)).stop) green = green ? -1 : g;
    return green;
  }
  std::vector<int> GreenEverySecond(int seconds) {
    std::vector<int> seen;
    for (int s = 0; s < seconds; ++s) {
      Frames(5, 0.1f);
      seen.push_back(Green());
      Frames(5, 0.1f);
    }
    return seen;
  }
  int groups_ = 2;
};

TEST_F(Phases, GroupsOneAndTwoAlternateWithoutAThird) {
  Make(2, false);
  EXPECT_EQ(GreenEverySecond(8), (std::vector<int>{1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST_F(Phases, AThirdGroupWithNodesTakesItsTurn) {
  Make(1, true);
  EXPECT_EQ(GreenEverySecond(7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(Phases, APhaseOfNoLengthChangesEveryFrame) {
  Make(0, false);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    seen.push_back(junction().TrafficNumber);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(Phases, TheJunctionsStopTurnsEveryGroupRedAtOnceAndClearingItRestoresThePhase) {
  Make(10, true);
  Frames(1);
  ASSERT_EQ(Green(), 1);
  junction().stop = true;
  Frames(1);
  EXPECT_EQ(Green(), 0);
  junction().stop = false;
  Frames(1);
  EXPECT_EQ(Green(), 1);
  EXPECT_NEAR(junction().TrafficTimer, 10 - 3.0f / 60, 1e-4);
}

// Road lines to a graph.
float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(RoadGraph, TwoRoadsCrossingMakeAFourWayJunctionAndFourDeadEnds) {
  const RoadGraph g = BuildRoadGraph({{"ns", {{0, -100}, {0, 100}}}, {"ew", {{-100, 0}, {100, 0}}}});
  int crossings = 0, deadEnds = 0;
  for (const RoadGraph::Junction& j : g.junctions) {
    if (j.deadEnd) {
      ++deadEnds;
      EXPECT_EQ(j.ends.size(), 1u);
    } else {
      ++crossings;
      EXPECT_EQ(j.ends.size(), 4u);
      EXPECT_LT(Distance(j.position, {0, 0}), 0.01f);
      for (const RoadGraph::End& e : j.ends) EXPECT_NEAR(Distance(g.EndNode(e), {0, 0}), 14, 0.01f);
    }
  }
  EXPECT_EQ(crossings, 1);
  EXPECT_EQ(deadEnds, 4);
  ASSERT_EQ(g.pieces.size(), 4u);
  for (const RoadGraph::Piece& p : g.pieces) {
    ASSERT_GE(p.nodes.size(), 2u);
    for (size_t k = 1; k < p.nodes.size(); ++k) EXPECT_LE(Distance(p.nodes[k], p.nodes[k - 1]), 16.01f);
  }
}

TEST(RoadGraph, ALaneEndingBesideARoadJoinsItAndAClosedRoadWrapsRound) {
  // A square ring and a lane that stops 4 m short of its south side.
  const RoadGraph g = BuildRoadGraph(
      {{"ring", {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}}}, {"lane", {{0, -96}, {0, -40}}, true}});
  ASSERT_EQ(g.junctions.size(), 2u);
  const RoadGraph::Junction& t = g.junctions[0].deadEnd ? g.junctions[1] : g.junctions[0];
  const RoadGraph::Junction& end = g.junctions[0].deadEnd ? g.junctions[0] : g.junctions[1];
  EXPECT_LT(Distance(t.position, {0, -100}), 0.01f);
  EXPECT_EQ(t.ends.size(), 3u);
  EXPECT_LT(Distance(end.position, {0, -40}), 0.01f);
  // The ring is one piece from the junction round to itself; the lane its own, on its centre line.
  ASSERT_EQ(g.pieces.size(), 2u);
  int centre = 0;
  for (const RoadGraph::Piece& p : g.pieces) {
    centre += p.center;
    if (!p.center) {
      EXPECT_EQ(p.from, p.to);
      EXPECT_NEAR(Distance(p.nodes.front(), {0, -100}), 14, 0.01f);
    } else {
      EXPECT_NEAR(Distance(p.nodes.back(), {0, -40}), 6, 0.01f);
    }
  }
  EXPECT_EQ(centre, 1);
}

// The network the shipped map lays out from its roads.
class MapNetwork : public ShippedMapTest {};

TEST_F(MapNetwork, EveryRoadIsANumberedChainBetweenJunctionsInBothLaneModes) {
  world.RunFrame(1.0f / 60);
  const SceneObject* paths = world.FindByPath("/AIContoller/Paths");
  const SceneObject* junctions = world.FindByPath("/AIContoller/Junctions");
  ASSERT_TRUE(paths && junctions);
  std::set<int> modes;
  PhysicsWorld& physics = *world.Service<PhysicsWorld>();
  for (const Transform* road : paths->transform().children()) {
    const int count = road->childCount();
    ASSERT_GE(count, 2) << road->sceneObject().name;
    for (int k = 0; k < count; ++k) {
      const Transform* node = road->GetChild(k);
      const VehicleWay* way = node->sceneObject().GetComponent<VehicleWay>();
      ASSERT_NE(way, nullptr);
      EXPECT_EQ(node->sceneObject().name, std::to_string(k + 1));
      if (k > 0) {
        EXPECT_EQ(way->way_before.get(), road->GetChild(k - 1));
      } else {
        EXPECT_TRUE(VehicleWay::IsJunction(way->way_before.get()));
      }
      if (k + 1 < count) {
        EXPECT_EQ(way->way_next.get(), road->GetChild(k + 1));
      } else {
        EXPECT_TRUE(VehicleWay::IsJunction(way->way_next.get()));
      }
      EXPECT_EQ(way->mode, road->GetChild(0)->sceneObject().GetComponent<VehicleWay>()->mode);
      modes.insert(way->mode);
      RaycastHit ground;
      EXPECT_TRUE(physics.Raycast(node->position(), Vector3::Down(), ground)) << road->sceneObject().name << "/" << k + 1;
    }
  }
  EXPECT_EQ(modes, (std::set<int>{1, 2}));

  // Two crossings, seven T-junctions, five dead ends; lights at three, the last in three groups.
  std::vector<int> ways;
  int lights = 0, threeGroups = 0;
  for (const Transform* j : junctions->transform().children()) {
    const VehicleWays* junction = j->sceneObject().GetComponent<VehicleWays>();
    ways.push_back(junction->ways);
    if (!junction->traffic) continue;
    ++lights;
    threeGroups += !junction->TrafficWays3.empty();
    EXPECT_GT(junction->TrafficTime, 0);
  }
  std::sort(ways.begin(), ways.end());
  EXPECT_EQ(ways, (std::vector<int>{1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 4, 4}));
  EXPECT_EQ(lights, 3);
  EXPECT_EQ(threeGroups, 1);
  std::vector<TrafficLight*> props;
  world.FindByPath("/AIContoller/Traffic Lights")->GetComponentsInChildren(props);
  EXPECT_EQ(props.size(), 11u);
}

TEST_F(MapNetwork, ASignalPropShowsRedOrGreenAsItsNodesLightChanges) {
  std::vector<TrafficLight*> props;
  world.FindByPath("/AIContoller/Traffic Lights")->GetComponentsInChildren(props);
  ASSERT_FALSE(props.empty());
  world.clock().timeScale = 1;  // the map starts paused on the control choice
  bool sawRed = false, sawGreen = false;
  for (int frame = 0; frame < 60 * 30 && !(sawRed && sawGreen); ++frame) {
    world.RunFrame(1.0f / 60);
    const TrafficLight& light = *props.front();
    const bool red = light.Way->sceneObject().GetComponent<VehicleWay>()->stop;
    const Renderer* lamp = light.renderObject->sceneObject().GetComponent<Renderer>();
    EXPECT_EQ(lamp->material->mainTexture, red ? light.redLight : light.greenLight);
    (red ? sawRed : sawGreen) = true;
  }
  EXPECT_TRUE(sawRed && sawGreen);
}

}  // namespace
}  // namespace furrow::test
