// Headless drives on the test ground through the real world loop and physics: each vehicle
// pulls away from rest with full keyboard throttle, works up through the gears to the top
// speed its rev limit allows, then with the throttle reversed brakes to a stop and drives
// backwards; the vehicles nobody drives stay where they were parked. The gear and speed trace
// goes to stdout.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

constexpr float kStep = 0.02f;
const char* const kVehicles[] = {"Car", "Tractor", "Combine"};

struct Shift {
  float time;
  int from, to;
  float speed;
};

class TestGround : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadNow("TestGround", &error)) << error;
    for (const char* name : kVehicles) {
      SceneObject* object = world.FindByName(name);
      ASSERT_NE(object, nullptr) << name;
      CarController* car = object->GetComponent<CarController>();
      ASSERT_NE(car, nullptr) << name;
      // Only the vehicle under test takes the keyboard; the others stay parked.
      car->inputs.vehicleMode = name == std::string(GetParam()) ? VehicleMode::Player : VehicleMode::Empty;
      start[name] = object->transform().position();
    }
    driven = world.FindByName(GetParam())->GetComponent<CarController>();
    // The strip has no game hub (a hub waits paused for the player's choice): vehicles drive
    // with the keyboard, as they do without one.
    ASSERT_EQ(GameUI::manager.in(world), nullptr);
    ASSERT_EQ(driven->inputs.Gather(*driven).controlMode, ControlMode::simple);
  }

  // Runs frames of one physics step each, logging every gear change.
  void Drive(float seconds, float throttle) {
    world.input().OverrideAxis("Vertical", throttle);
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) {
      const int before = driven->transmission.gear;
      world.RunFrame(kStep);
      time += kStep;
      const int after = driven->transmission.gear;
      if (after != before) {
        shifts.push_back({time, before, after, driven->speed});
        std::printf("%s %7.2f s  gear %s -> %s at %6.2f m/s (%5.1f km/h)\n", GetParam(), time,
                    GearName(before).c_str(), GearName(after).c_str(), driven->velocity, driven->velocity * 3.6f);
      }
      if (std::lround(time / kStep) % 250 == 0)
        std::printf("%s %7.2f s  gear %s  %6.2f m/s  engine %4.0f rpm  wheel torque %7.0f N·m\n", GetParam(), time,
                    GearName(after).c_str(), driven->velocity, driven->engine.currentRpm,
                    driven->maxAvailableTorque);
    }
  }

  static std::string GearName(int gear) {
    if (gear == 0) return "R";
    if (gear == 1) return "N";
    return std::to_string(gear - 1);
  }

  // The speed at which the engine-side rpm reaches the rev limit in `gear`, m/s.
  float RevLimitedSpeed(int gear) const {
    const float ratio = std::fabs(driven->transmission.gearRatios[static_cast<size_t>(gear)]) *
                        driven->transmission.finalGearRatio;
    const float radius = driven->axleInfos.front().leftWheel.collider->radius;
    return driven->engine.maxRpm / ratio * radius * 0.10472f;
  }

  World world;
  PhysicsWorld physics{world};
  CarController* driven = nullptr;
  std::map<std::string, Vector3> start;
  std::vector<Shift> shifts;
  float time = 0;
};

TEST_P(TestGround, PullsAwayShiftsUpTopsOutThenBrakesAndReverses) {
  const int top = driven->transmission.highestGear();

  // Forward: reverse, neutral, first, then each higher gear in turn.
  Drive(60, 1);
  ASSERT_GE(shifts.size(), 3u);
  EXPECT_EQ(shifts[0].from, 0);
  EXPECT_EQ(shifts[0].to, 1);
  EXPECT_EQ(shifts[1].to, 2);
  int expected = 2;
  for (size_t i = 2; i < shifts.size(); ++i) {
    EXPECT_EQ(shifts[i].to, expected + 1) << "shift " << i << " at " << shifts[i].time << " s";
    expected = shifts[i].to;
  }
  EXPECT_EQ(driven->transmission.gear, top);

  // Top speed: held by the rev limit's torque cut in the top gear.
  float fastest = 0, slowest = 1e9f;
  for (int i = 0; i < 250; ++i) {
    Drive(kStep, 1);
    fastest = std::max(fastest, driven->speed);
    slowest = std::min(slowest, driven->speed);
  }
  const float limit = RevLimitedSpeed(top);
  std::printf("%s top speed %.2f..%.2f m/s (%.1f km/h); rev limit in top gear at %.2f m/s\n", GetParam(), slowest,
              fastest, fastest * 3.6f, limit);
  EXPECT_NEAR(fastest, limit, 0.06f * limit);
  EXPECT_GT(slowest, 0.9f * limit);
  EXPECT_EQ(driven->transmission.gear, top);

  // Throttle reversed: the brake holds until the vehicle has all but stopped, then reverse.
  shifts.clear();
  bool stopped = false;
  float brakingFrom = driven->speed;
  float brakeTime = 0;
  while (time < 400 && !stopped) {
    Drive(kStep, -1);
    if (driven->velocity > 0.3f) {
      EXPECT_TRUE(driven->brake) << "at " << driven->speed << " m/s";
      brakeTime += kStep;
    }
    stopped = driven->velocity < 0.3f;
  }
  ASSERT_TRUE(stopped);
  std::printf("%s braked from %.2f m/s to a stop in %.2f s\n", GetParam(), brakingFrom, brakeTime);
  Drive(30, -1);
  EXPECT_EQ(driven->transmission.gear, 0);
  EXPECT_LT(driven->velocity, -1.0f);
  const float reverseLimit = RevLimitedSpeed(0);
  std::printf("%s backwards at %.2f m/s; rev limit in reverse at %.2f m/s\n", GetParam(), -driven->velocity,
              reverseLimit);
  EXPECT_LT(-driven->velocity, reverseLimit * 1.06f);

  // Nobody drove the others: they held their brakes the whole time.
  for (const char* name : kVehicles) {
    if (name == std::string(GetParam())) continue;
    const Vector3 now = world.FindByName(name)->transform().position();
    const Vector3 moved = now - start[name];
    EXPECT_LT(std::hypot(moved.x, moved.z), 0.05f) << name << " crept while parked";
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, TestGround, ::testing::ValuesIn(kVehicles),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace furrow::test
