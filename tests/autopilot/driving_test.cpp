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
#include "autopilot/work_field_task.h"
#include "game_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

// A flat ground, the tractor facing +z, a wall 30 m ahead of it, two roads (one along x = 40
// from z = -20 to 150, one along z = 150 from x = -100 to 100) and a 60 x 40 m field of 15 x 15
// grid cells around (0, 100).
const char* const kGround = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 60], "size": [400, 2, 400]}}]},
  {"name": "Tractor", "template": "Tractor", "position": [0, 1.1, 0]},
  {"name": "Wall", "position": [0, 1, 30],
   "components": [{"type": "BoxCollider", "fields": {"size": [24, 2, 1]}}]},
  {"name": "Roads", "components": [{"type": "Placement", "fields": {"template": "RoadTile", "lines": [
    {"points": [[40, 0, -20], [40, 0, 150]], "spacing": 8},
    {"points": [[-100, 0, 150], [100, 0, 150]], "spacing": 8}]}}]},
  {"name": "Field", "position": [0, 0.02, 100],
   "components": [{"type": "MeshFilter", "fields": {"shape": "plane", "size": [60, 1, 40], "segments": 15}}]},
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

TEST_F(SmallGround, WorksTheFieldInPassesThroughEveryRowWithForwardTurnsOnTheHeadland) {
  // A pass counts for its row when the rear axle runs along the row's middle over the field.
  const float pitch = 40.0f / 15;
  float minX[15], maxX[15];
  for (int r = 0; r < 15; ++r) minX[r] = 1e9f, maxX[r] = -1e9f;
  auto allRowsDone = [&] {
    for (int r = 0; r < 15; ++r)
      if (maxX[r] - minX[r] < 56) return false;
    return true;
  };
  pilot->Add(std::make_unique<WorkFieldTask>("the field", Ref<SceneObject>(world.FindByName("Field")),
                                             [&](Autopilot&) { return allRowsDone(); }));
  float farthestOut = 0;
  bool onField = false, reversed = false;
  RunUntilDone(900, [&] {
    const Vector2 axle = OnGround(tractor->transform().TransformPoint({0, 0, -0.9f}));
    // Rows are numbered from the right of +x, which is -z: row 0 lies at z = 120 - pitch / 2.
    const int row = static_cast<int>(std::floor((120 - axle.y) / pitch));
    const float middle = 120 - pitch * (static_cast<float>(row) + 0.5f);
    if (row >= 0 && row < 15 && std::fabs(axle.y - middle) < 0.6f && std::fabs(axle.x) < 30) {
      minX[row] = std::min(minX[row], axle.x);
      maxX[row] = std::max(maxX[row], axle.x);
    }
    // Once on the field, the turns stay on its headland.
    const Vector2 p = Tractor();
    const float out = std::max(std::fabs(p.x) - 30, std::fabs(p.y - 100) - 20);
    if (out < 0) onField = true;
    if (onField) farthestOut = std::max(farthestOut, out);
    if (tractor->velocity < -0.5f) reversed = true;
  });
  ASSERT_TRUE(pilot->finished()) << "still at: " << pilot->currentTask();
  for (int r = 0; r < 15; ++r) EXPECT_GE(maxX[r] - minX[r], 56) << "row " << r;
  EXPECT_LT(farthestOut, 9.0f) << "the headland turns reach this far out of the field";
  EXPECT_FALSE(reversed);
}

TEST_F(SmallGround, TurnsEarlierWhereSomethingStandsOnTheHeadland) {
  // A hedge along the field's east end, 6 m out: the turns there come inside the field.
  SceneObject& hedge = world.CreateObject("Hedge");
  hedge.transform().SetPosition({36.5f, 1, 100});
  hedge.AddComponent<BoxCollider>().size = {1, 2, 60};
  const float pitch = 40.0f / 15;
  float minX[15], maxX[15];
  for (int r = 0; r < 15; ++r) minX[r] = 1e9f, maxX[r] = -1e9f;
  auto rowsDone = [&] {
    for (int r = 0; r < 15; ++r)
      if (minX[r] > -25 || maxX[r] < 15) return false;
    return true;
  };
  pilot->Add(std::make_unique<WorkFieldTask>("the field", Ref<SceneObject>(world.FindByName("Field")),
                                             [&](Autopilot&) { return rowsDone(); }));
  float closest = 1e9f;
  RunUntilDone(900, [&] {
    const Vector2 axle = OnGround(tractor->transform().TransformPoint({0, 0, -0.9f}));
    const int row = static_cast<int>(std::floor((120 - axle.y) / pitch));
    if (row >= 0 && row < 15 && std::fabs(axle.y - (120 - pitch * (static_cast<float>(row) + 0.5f))) < 0.6f) {
      minX[row] = std::min(minX[row], axle.x);
      maxX[row] = std::max(maxX[row], axle.x);
    }
    // The tractor's nose and tail against the hedge's west face.
    for (float z : {2.2f, -1.5f})
      closest = std::min(closest, 36.0f - tractor->transform().TransformPoint({0, 0, z}).x);
  });
  ASSERT_TRUE(pilot->finished()) << "still at: " << pilot->currentTask();
  EXPECT_GT(closest, 0.5f) << "the tractor came this close to the hedge";
}

}  // namespace
}  // namespace furrow::test
