// A node's creation attempt: the countdown and its pause after a car, the clearance around the
// node, the template draw, the cap, the ground under the node, and where and how the new car
// stands on a side road and on a centre-line road.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_vehicle.h"
#include "traffic/traffic_world.h"
#include "traffic/vehicle_way.h"

namespace furrow::test {
namespace {

// The middle nodes of three, at z = 14 + 16 = 30, so both neighbours are road nodes and neither is
// a junction.
constexpr const char* kSideNode = "/AIContoller/Paths/Side/2";
constexpr const char* kCentreNode = "/AIContoller/Paths/Centre/2";

class CarCreation : public TrafficWorld {
 protected:
  // The template is itself tagged "Vehicle" but lies under the inactive Models object, so Cars()
  // still reads 0 until a node makes one.
  void Make(Json templates = Json::array({"/AIContoller/Models/Box Car"}), int maxVehicles = 8) {
    const std::string j = "/AIContoller/Junctions/";
    const Json car = Json::parse(R"({"name": "Box Car", "tag": "Vehicle",
      "components": [{"type": "BoxCollider", "fields": {"center": [0, 0.6, 0], "size": [1.7, 1, 4]}},
                     {"type": "AIVehicle", "fields": {"hitFront": "/AIContoller/Models/Box Car/Front"}}],
      "children": [{"name": "Front", "position": [0, 0.6, 2.2], "scale": [0.1, 0.1, 0.1]}]})");
    auto junction = [](const std::string& name, const std::string& way, int mode) {
      // Mode 1 gives a road side lanes, mode 2 the centre line. Nowhere shares S1 and S2, but
      // their way1 names nodes of Side, so it gets its mode from the last argument of Road
      // instead.
      return Json{{"name", name}, {"components", {{{"type", "VehicleWays"}, {"fields", {{"way1", way}, {"way1Mode", mode}}}}}}};
    };
    Load({{{"name", "AIContoller"},
           {"components", {{{"type", "AIContoller"},
                            {"fields", {{"AIVehicle", {{"maxVehicles", maxVehicles}, {"AIVehiclePerfabs", templates}}}}}}}},
           {"children",
            {{{"name", "Models"}, {"active", false}, {"children", {car}}},
             {{"name", "Paths"},
              {"children",
               {Road("Side", 3, {0, 14}, {0, 16}, j + "S1", j + "S2"), Road("Centre", 3, {300, 14}, {0, 16}, j + "C1", j + "C2"),
                Road("Nowhere", 3, {5000, 14}, {0, 16}, j + "S1", j + "S2", 1)}}},
             {{"name", "Junctions"},
              {"children",
               {junction("S1", "/AIContoller/Paths/Side/1", 1), junction("S2", "/AIContoller/Paths/Side/3", 1),
                junction("C1", "/AIContoller/Paths/Centre/1", 2), junction("C2", "/AIContoller/Paths/Centre/3", 2)}}}}}}});
    // The middle nodes take their road's mode from its first node during the first frame, so no
    // attempt may come before it.
    Frames(1);
  }
  VehicleWay& node(const char* path = kSideNode) { return At<VehicleWay>(path); }
  int Cars() { return static_cast<int>(world.FindAllWithTag("Vehicle").size()); }
  // The tag makes it count toward the cap. The cap test leaves the collider off and parks far from
  // both nodes, so that only the count can refuse a car.
  SceneObject& Parked(Vector3 at, bool collider = true) {
    SceneObject& o = world.CreateObject("Parked");
    o.tag = "Vehicle";
    o.transform().SetPosition(at);
    if (collider) o.AddComponent<BoxCollider>();
    return o;
  }
};

TEST_F(CarCreation, ASideRoadCarStandsInTheRightLaneFacingTheWayItWillGo) {
  Make();
  for (int attempt = 0; attempt < 8; ++attempt) {
    VehicleWay& way = node();
    // Skips the pause the last car left behind; that car must go too, since it would stand within
    // the clearance of the next one.
    way.InstantiateTime = 0;
    if (SceneObject* last = way.AiCarCreated.get()) world.Destroy(*last);
    Frames(1);
    way.InstantiateCar();
    SceneObject* car = way.AiCarCreated.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "AICar");
    const AIVehicle& ai = *car->GetComponent<AIVehicle>();
    const Transform& t = car->transform();
    // The direction is drawn, not forced, so the expectations follow the draw. Heading down z puts
    // the right lane at x = -5, heading up z at x = 5.
    const bool towardBefore = way.random == 1;
    // 5 units to the right of the node line, just above the ground, facing the neighbour.
    EXPECT_NEAR(t.position().x, towardBefore ? -5 : 5, 1e-3);
    EXPECT_NEAR(t.position().z, 30, 1e-3);
    EXPECT_NEAR(t.position().y, 1.0f / 30, 1e-4);
    EXPECT_NEAR(t.forward().z, towardBefore ? -1 : 1, 1e-3);
    EXPECT_EQ(ai.myStatue, towardBefore ? "next" : "before");
    // The new car picks its lane and direction from this on its first frame: 1 runs down the node
    // numbers, 2 up them, and 0 keeps to the centre line.
    EXPECT_EQ(ai.randomStart, towardBefore ? 1 : 2);
    EXPECT_EQ(ai.currentPoint.get(), &way.transform());
    EXPECT_EQ(ai.next_point.get(), (towardBefore ? way.way_next : way.way_before).get());
    EXPECT_GE(way.InstantiateTime, 1);
    EXPECT_LE(way.InstantiateTime, 2);
  }
}

// One attempt is enough here, as a centre-line road has a fixed direction: up the node numbers,
// with no lane offset from x = 300.
TEST_F(CarCreation, ACentreRoadCarStandsOnTheNodeLineFacingTheNextNode) {
  Make();
  VehicleWay& way = node(kCentreNode);
  way.InstantiateCar();
  SceneObject* car = way.AiCarCreated.get();
  ASSERT_NE(car, nullptr);
  const AIVehicle& ai = *car->GetComponent<AIVehicle>();
  EXPECT_NEAR(car->transform().position().x, 300, 1e-3);
  EXPECT_NEAR(car->transform().forward().z, 1, 1e-3);
  EXPECT_EQ(ai.myStatue, "before");
  EXPECT_EQ(ai.next_point.get(), way.way_next.get());
  EXPECT_EQ(ai.randomStart, 0);
}

TEST_F(CarCreation, ANodeWaitsOutItsPauseAndRetriesEveryFrameUntilTheSpaceIsClear) {
  Make();
  VehicleWay& way = node();
  SceneObject& blocker = Parked({0, 0.5f, 40});  // 10 units away
  Frames(1);
  for (int i = 0; i < 5; ++i) {
    way.InstantiateCar();
    // A refused attempt leaves the countdown at 0, so the next call tries again at once; only a
    // car that was made starts a pause.
    EXPECT_EQ(way.InstantiateTime, 0);
  }
  EXPECT_EQ(way.AiCarCreated.get(), nullptr);
  // The node is at z = 30, so 40 blocks and 60 does not: the clearance lies between 10 and 30
  // units.
  blocker.transform().SetPosition({0, 0.5f, 60});  // 30 units away
  Frames(1);
  way.InstantiateCar();
  ASSERT_NE(way.AiCarCreated.get(), nullptr);
  // The pause runs down by the frame time, one frame per attempt.
  const float pause = way.InstantiateTime;
  Frames(1);
  way.InstantiateCar();
  // One frame and one call take off a single frame time; counting the step in both would fail
  // here.
  EXPECT_NEAR(way.InstantiateTime, pause - 1.0f / 60, 1e-5);
}

TEST_F(CarCreation, TheCapCountsEveryVehicleAndCarsMadeInTheSameFrame) {
  struct Case {
    int parked;
    // With a cap of 8, six parked cars leave room for a seventh, but seven refuse an eighth: the
    // total stays below maxVehicles and never reaches it.
    bool made;
  } cases[] = {{5, true}, {6, true}, {7, false}};
  for (const Case& c : cases) {
    Make(Json::array({"/AIContoller/Models/Box Car"}), 8);
    for (int i = 0; i < c.parked; ++i) Parked({1000.0f + 10 * i, 0, 1000}, false);
    Frames(1);
    node().InstantiateCar();
    EXPECT_EQ(node().AiCarCreated.get() != nullptr, c.made) << c.parked;
  }
  // Six parked: the first node's car makes seven, so a second node in the same frame waits.
  Make(Json::array({"/AIContoller/Models/Box Car"}), 8);
  for (int i = 0; i < 6; ++i) Parked({1000.0f + 10 * i, 0, 1000}, false);
  Frames(1);
  node().InstantiateCar();
  // No frame runs between the two attempts, so the first car has to enter the shared count as it
  // is made. A count refreshed only once a frame would still read 6 and let this one through.
  node(kCentreNode).InstantiateCar();
  EXPECT_NE(node().AiCarCreated.get(), nullptr);
  EXPECT_EQ(node(kCentreNode).AiCarCreated.get(), nullptr);
  EXPECT_EQ(At<AIContoller>("/AIContoller").numVehicles, 7);
}

TEST_F(CarCreation, NoCarFromAnEmptyTemplateSlotOrWithoutGround) {
  // The only slot is null, so the draw cannot land on a usable template.
  Make(Json::array({nullptr}));
  node().InstantiateCar();
  EXPECT_EQ(node().AiCarCreated.get(), nullptr);
  EXPECT_EQ(Cars(), 0);

  Make();
  // This node is free of vehicles and has a good template; what it lacks at x = 5000 is ground to
  // stand the car on.
  VehicleWay& lost = node("/AIContoller/Paths/Nowhere/2");
  lost.InstantiateCar();
  EXPECT_EQ(lost.AiCarCreated.get(), nullptr);
  // Failing for want of ground starts no pause either, just like a blocked space.
  EXPECT_EQ(lost.InstantiateTime, 0);
}

}  // namespace
}  // namespace furrow::test
