// An AI car's frame step on a small network (the car is moved by hand, so each rule shows on
// its own): the exit drawn at a junction and at a dead end, the direction along a road from the
// node it entered at, the red light that stops only cars leaving the road, the lane offsets, the
// sensors' braking, horn and swerve, the removal far from the player, a parked car's rest, and
// the stuck rule.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "traffic/ai_vehicle.h"
#include "traffic/traffic_world.h"
#include "traffic/vehicle_way.h"
#include "traffic/vehicle_ways.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

const std::string kPaths = "/AIContoller/Paths/";
const std::string kJunctions = "/AIContoller/Junctions/";

// A crossing at the origin: the north road (side lanes) and the east road (centre line) start
// there, the south road ends there, the west road (side lanes) starts there; dead ends beyond.
Json Network() {
  auto junction = [](const std::string& name, Json fields) {
    return Json{{"name", name}, {"components", {{{"type", "VehicleWays"}, {"fields", fields}}}}};
  };
  Json paths = {{"name", "Paths"},
                {"children",
                 {Road("N", 3, {0, 14}, {0, 16}, kJunctions + "X", kJunctions + "North End"),
                  Road("E", 3, {14, 0}, {16, 0}, kJunctions + "X", kJunctions + "East End"),
                  Road("S", 3, {0, -46}, {0, 16}, kJunctions + "South End", kJunctions + "X"),
                  Road("W", 3, {-14, 0}, {-16, 0}, kJunctions + "X", kJunctions + "West End")}}};
  Json junctions = Json::array();
  junctions.push_back(junction("X", {{"ways", 4}, {"way1", kPaths + "N/1"}, {"way2", kPaths + "E/1"}, {"way2Mode", 2},
                                     {"way3", kPaths + "S/3"}, {"way4", kPaths + "W/1"}}));
  junctions.push_back(junction("North End", {{"way1", kPaths + "N/3"}}));
  junctions.push_back(junction("East End", {{"way1", kPaths + "E/3"}, {"way1Mode", 2}}));
  junctions.push_back(junction("South End", {{"way1", kPaths + "S/1"}}));
  junctions.push_back(junction("West End", {{"way1", kPaths + "W/3"}}));
  Json root = {{"name", "AIContoller"}, {"components", Json::array({{{"type", "AIContoller"}}})}};
  root["children"] = Json::array({paths, {{"name", "Junctions"}, {"children", junctions}}});
  return root;
}

class AICar : public TrafficWorld {
 protected:
  void Make(Json car = {}) {
    if (car.is_null())
      car = Json::parse(R"({"name": "Car", "position": [2, 0, -30],
        "components": [{"type": "AIVehicle", "fields": {"hitFront": "/Car/Front", "horn": "/Car/Horn"}}],
        "children": [{"name": "Front", "position": [0, 0.6, 2.2], "scale": [0.1, 0.1, 0.1]},
                     {"name": "Horn", "components": [{"type": "AudioSource", "fields": {"clip": "Horn", "playOnAwake": false}}]}]})");
    Load({Network(), {{"name", "Player"}, {"tag", "Player"}, {"position", {0, 0, -60}}}, car});
    Frames(1);
  }
  AIVehicle& ai() { return At<AIVehicle>("/Car"); }
  Transform& node(const std::string& path) { return world.FindByPath(path)->transform(); }
  // Puts the car's front on `at`, heading along `heading`.
  void Place(Vector3 at, Vector3 heading) {
    Transform& car = world.FindByPath("/Car")->transform();
    car.SetRotation(Quaternion::LookRotation(heading));
    car.SetPosition(car.position() + (at - ai().hitFront->position()));
  }
  SceneObject& Wall(Vector3 at, Vector3 size = {4, 2, 0.5f}) {
    SceneObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition(at);
    wall.AddComponent<BoxCollider>().size = size;
    return wall;
  }
};

TEST_F(AICar, AtACrossingItGoesStraightOnOrRightNeverLeftOrBack) {
  Make();
  std::set<std::string> exits;
  for (int i = 0; i < 60; ++i) {
    Place({2, 0.6f, -3}, {0, 0, 1});
    AIVehicle& car = ai();
    car.currentPoint = &node(kJunctions + "X");
    car.next_point = car.currentPoint;
    car.wayPoint2 = &node(kPaths + "S/3");
    car.waysActive = false;
    Frames(1);
    const std::string exit = car.next_point->sceneObject().Path();
    exits.insert(exit);
    EXPECT_EQ(car.wayMove, WayMove::Right);  // both exits are node "1": up the new road
    EXPECT_EQ(car.myStatue, "before");
    if (exit == kPaths + "E/1") {
      EXPECT_LE(std::abs(car.sideLength), 0.5f);  // a centre-line road
    } else {
      EXPECT_GE(car.sideLength, 4.5f);
      EXPECT_LE(car.sideLength, 5.0f);
    }
  }
  EXPECT_EQ(exits, (std::set<std::string>{kPaths + "N/1", kPaths + "E/1"}));
}

TEST_F(AICar, ADeadEndSendsItBackDownTheRoadItCameUp) {
  Make();
  AIVehicle& car = ai();
  Place(node(kJunctions + "North End").position(), {0, 0, 1});
  car.currentPoint = &node(kPaths + "N/3");
  car.wayMove = WayMove::Right;
  car.next_point = &node(kJunctions + "North End");
  Frames(1);
  EXPECT_EQ(car.next_point.get(), &node(kPaths + "N/3"));  // the only way, though it came from there
  EXPECT_EQ(car.wayMove, WayMove::Left);                     // entering at node "3": down the numbers
  EXPECT_EQ(car.myStatue, "next");
  Place(node(kPaths + "N/3").position(), {0, 0, -1});
  Frames(1);
  EXPECT_EQ(car.currentPoint.get(), &node(kPaths + "N/3"));
  EXPECT_EQ(car.next_point.get(), &node(kPaths + "N/2"));
  Place(node(kPaths + "N/2").position(), {0, 0, -1});
  Frames(1);
  EXPECT_EQ(car.next_point.get(), &node(kPaths + "N/1"));
}

TEST_F(AICar, ARedLightStopsCarsLeavingTheRoadThereNotThoseComingIn) {
  Make();
  AIVehicle& car = ai();
  // Up the south road toward the crossing: its last node shows red.
  node(kPaths + "S/3").sceneObject().GetComponent<VehicleWay>()->stop = true;
  car.myStatue = "before";
  car.wayMove = WayMove::Right;
  car.currentPoint = &node(kPaths + "S/2");
  car.next_point = &node(kPaths + "S/3");
  Place(node(kPaths + "S/3").position() + Vector3{2, 0, -1}, {0, 0, 1});
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_TRUE(car.brake);
  }
  EXPECT_TRUE(car.waiting);
  EXPECT_EQ(car.hurnTime, 0) << "a red light is no reason to sound the horn";
  // Out of the crossing into the north road, whose first node shows red for cars leaving north.
  node(kPaths + "N/1").sceneObject().GetComponent<VehicleWay>()->stop = true;
  car.myStatue = "before";
  car.currentPoint = &node(kJunctions + "X");
  car.next_point = &node(kPaths + "N/1");
  car.waysActive = true;
  Place(node(kPaths + "N/1").position() + Vector3{2, 0, -1}, {0, 0, 1});
  Frames(1);
  EXPECT_EQ(car.currentPoint.get(), &node(kPaths + "N/1"));
  EXPECT_FALSE(car.brake);
}

TEST_F(AICar, ItsStartingLaneFollowsHowItWasMade) {
  struct Case {
    int randomStart;
    WayMove move;
    float low, high;
  } cases[] = {{0, WayMove::Right, -0.5f, 0.5f}, {1, WayMove::Left, 4.5f, 5}, {2, WayMove::Right, 4.5f, 5}};
  for (const Case& c : cases) {
    Json car = Json::parse(R"({"name": "Car", "components": [{"type": "AIVehicle", "fields": {"hitFront": "/Car"}}]})");
    car["components"][0]["fields"]["randomStart"] = c.randomStart;
    Make(car);
    EXPECT_EQ(ai().wayMove, c.move) << c.randomStart;
    EXPECT_GE(ai().sideLength, c.low);
    EXPECT_LE(ai().sideLength, c.high);
    EXPECT_EQ(ai().player.get(), world.FindWithTag("Player"));
  }
}

TEST_F(AICar, SomethingAheadBrakesItAndAfterFourSecondsTheHornSounds) {
  Make();
  AIVehicle& car = ai();
  Place({2, 0.6f, -30}, {0, 0, 1});
  Wall({2, 0.6f, -25});
  Frames(1);
  EXPECT_TRUE(car.brake);
  const AudioSource& horn = At<AudioSource>("/Car/Horn");
  EXPECT_FALSE(horn.isPlaying());
  Frames(4 * 60 + 5);
  EXPECT_TRUE(horn.isPlaying());
}

TEST_F(AICar, SomethingAheadOnTheLeftTurnsItRightAndSlowsIt) {
  Make();
  AIVehicle& car = ai();
  Place({2, 0.6f, -30}, {0, 0, 1});
  Wall({-0.5f, 0.6f, -26}, {1, 2, 1});
  Frames(1);
  EXPECT_FALSE(car.brake);
  EXPECT_GT(car.steerEvent, 0);
  EXPECT_EQ(car.rotateSpeed, 3);
  Frames(1);
  EXPECT_FLOAT_EQ(car.accel, 0.04f / 3);
}

TEST_F(AICar, FarFromThePlayerAndOutOfSightItGoes) {
  Make();
  Place({2, 0.6f, 45}, {0, 0, 1});  // 105 from the player
  Frames(1);
  ASSERT_NE(world.FindByPath("/Car"), nullptr);
  Place({2, 0.6f, 55}, {0, 0, 1});  // 115
  Frames(1);
  EXPECT_EQ(world.FindByPath("/Car"), nullptr);
}

TEST_F(AICar, AParkedCarKeepsItsOutputs) {
  Json car = Json::parse(R"({"name": "Car", "components": [
    {"type": "CarController", "fields": {"inputs": {"vehicleMode": "Empty"}}},
    {"type": "AIVehicle", "fields": {"hitFront": "/Car", "accel": 0.3, "steer": 0.5, "brake": true}}]})");
  Make(car);
  Frames(3);
  EXPECT_FLOAT_EQ(ai().accel, 0.3f);
  EXPECT_FLOAT_EQ(ai().steer, 0.5f);
  EXPECT_TRUE(ai().brake);
}

TEST_F(AICar, ACarStuckOutOfSightGoesButOneWaitingAtARedLightStays) {
  Make();
  Place({2, 0.6f, -30}, {0, 0, 1});
  Wall({2, 0.6f, -25});
  Frames(14 * 60);
  ASSERT_NE(world.FindByPath("/Car"), nullptr);
  EXPECT_GT(ai().standingTime, 13);
  Frames(2 * 60);
  EXPECT_EQ(world.FindByPath("/Car"), nullptr);

  Make();
  AIVehicle& car = ai();
  node(kPaths + "S/3").sceneObject().GetComponent<VehicleWay>()->stop = true;
  car.myStatue = "before";
  car.wayMove = WayMove::Right;
  car.currentPoint = &node(kPaths + "S/3");
  car.next_point = &node(kJunctions + "X");
  Place(node(kPaths + "S/3").position() + Vector3{2, 0, 0}, {0, 0, 1});
  Frames(30 * 60);
  ASSERT_NE(world.FindByPath("/Car"), nullptr);
  EXPECT_EQ(ai().standingTime, 0);
}

}  // namespace
}  // namespace furrow::test
