// The autopilot driving a real tractor on a small ground through the world loop and physics,
// with nothing but the keyboard inputs: to a point and a heading around a wall that stands in
// the way, stopping there; along two roads' centre lines across their junction to a point off
// the road.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

// A flat ground, the tractor facing +z, a wall 30 m ahead of it, and two roads: one along
// x = 40 from z = -20 to 150, one along z = 150 from x = -100 to 100.
const char* const kGround = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 60], "size": [400, 2, 400]}}]},
  {"name": "Tractor", "template": "Tractor", "position": [0, 1.1, 0]},
  {"name": "Wall", "position": [0, 1, 30],
   "components": [{"type": "BoxCollider", "fields": {"size": [24, 2, 1]}}]},
  {"name": "Roads", "components": [{"type": "Placement", "fields": {"template": "RoadTile", "lines": [
    {"points": [[40, 0, -20], [40, 0, 150]], "spacing": 8},
    {"points": [[-100, 0, 150], [100, 0, 150]], "spacing": 8}]}}]},
  {"name": "Autopilot", "components": [{"type": "Autopilot", "fields": {"vehicle": "/Tractor"}}]}
]})";

class SmallGround : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kGround), "SmallGround", &error)) << error;
    pilot = world.FindByName("Autopilot")->GetComponent<Autopilot>();
    tractor = world.FindByName("Tractor")->GetComponent<CarController>();
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(tractor, nullptr);
  }

  // Runs until the autopilot is through (or `limit` seconds), calling `watch` every frame.
  template <class Watch>
  void RunUntilDone(float limit, Watch watch) {
    for (float t = 0; t < limit && !pilot->finished() && !pilot->failed(); t += 0.1f) {
      world.RunFrame(0.1f);
      watch();
    }
  }

  Vector2 Tractor() const { return OnGround(tractor->transform().position()); }

  World world;
  PhysicsWorld physics{world};
  Autopilot* pilot = nullptr;
  CarController* tractor = nullptr;
};

TEST_F(SmallGround, DrivesAroundTheWallToAPointAndHeadingAndStopsThere) {
  pilot->Add(std::make_unique<GoToTask>("to the far side", RouteGoal{{5, 60}, true, {1, 0}}));
  float closestToWall = 1e9f;
  RunUntilDone(120, [&] {
    const Vector2 p = Tractor();
    // Distance from the wall's box (x -12..12, z 29.5..30.5).
    const float dx = std::max(0.0f, std::fabs(p.x) - 12), dz = std::max(0.0f, std::fabs(p.y - 30) - 0.5f);
    closestToWall = std::min(closestToWall, std::hypot(dx, dz));
  });
  ASSERT_TRUE(pilot->finished()) << "still at: " << pilot->currentTask();
  EXPECT_LT(Vector2::Distance(Tractor(), {5, 60}), 1.0f);
  EXPECT_GT(Vector2::Dot(Normalized(OnGround(tractor->transform().forward())), {1, 0}), 0.97f);
  EXPECT_LT(std::fabs(tractor->velocity), 0.3f);
  EXPECT_GT(closestToWall, 1.0f) << "the tractor's middle came this close to the wall";
  EXPECT_EQ(tractor->inputs.vehicleMode, VehicleMode::Player);
}

TEST_F(SmallGround, FollowsTheRoadsCentreLinesAcrossTheJunction) {
  // The wall is not on this way.
  pilot->Add(std::make_unique<FollowRoadTask>("along the roads", RouteGoal{{90, 165}}));
  float worstOnRoad = 0;
  bool reachedFirstRoad = false;
  RunUntilDone(200, [&] {
    const Vector2 p = Tractor();
    const float toFirst = std::fabs(p.x - 40), toSecond = std::fabs(p.y - 150);
    if (toFirst < 1) reachedFirstRoad = true;
    // Between getting onto the road and the junction's corner, and after it up to the road's
    // end near the goal, the tractor keeps to the centre lines.
    if (reachedFirstRoad && p.y > 10 && p.y < 135) worstOnRoad = std::max(worstOnRoad, toFirst);
    if (p.x > 55 && p.x < 85) worstOnRoad = std::max(worstOnRoad, toSecond);
  });
  ASSERT_TRUE(pilot->finished()) << "still at: " << pilot->currentTask();
  EXPECT_TRUE(reachedFirstRoad);
  EXPECT_LT(worstOnRoad, 1.0f);
  EXPECT_LT(Vector2::Distance(Tractor(), {90, 165}), 1.0f);
}

}  // namespace
}  // namespace furrow::test
