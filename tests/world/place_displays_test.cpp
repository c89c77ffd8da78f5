// What the places show of the hub's stocks: the wood yard's stacks follow the wood units, and a
// pen's animals follow the hub's count of their kind, up to the animals the pen holds; the
// animals graze and wander inside their pen on the scaled clock, standing still while paused.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/math/quaternion.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "world/animal_herd.h"
#include "world/wood_stacks.h"

namespace furrow::test {
namespace {

// Ten stacks, a pen of eight cows and a run of four hens, each animal with its head.
nlohmann::json Yard() {
  nlohmann::json stacks = nlohmann::json::array(), cows = nlohmann::json::array(), hens = nlohmann::json::array();
  for (int i = 0; i < 10; ++i) stacks.push_back({{"name", "Stack " + std::to_string(i)}, {"position", {i * 3, 0, 0}}});
  auto animal = [](const std::string& name, float x, float z) {
    return nlohmann::json{{"name", name}, {"position", {x, 0, z}}, {"children", {{{"name", "Head"}, {"position", {0, 1, 1}}}}}};
  };
  for (int i = 0; i < 8; ++i) cows.push_back(animal("Cow " + std::to_string(i), -6.0f + 1.5f * i, i % 2 ? 2.0f : -2.0f));
  for (int i = 0; i < 4; ++i) hens.push_back(animal("Hen " + std::to_string(i), 0.5f * i, 0));
  return {{"objects",
           {{{"name", "Main Camera"}, {"components", {{{"type", "GameUI"}}}}},
            {{"name", "Stacks"}, {"components", {{{"type", "WoodStacks"}}}}, {"children", stacks}},
            {{"name", "Pasture"}, {"position", {100, 0, 0}},
             {"components", {{{"type", "AnimalHerd"}, {"fields", {{"animal", "cows"}, {"areaMin", {-8, -5}}, {"areaMax", {8, 5}}, {"seed", 3}}}}}},
             {"children", cows}},
            {{"name", "Run"}, {"position", {0, 0, 50}},
             {"components", {{{"type", "AnimalHerd"}, {"fields", {{"animal", "chikens"}, {"areaMin", {-2, -2}}, {"areaMax", {2, 2}}}}}}},
             {"children", hens}}}}};
}

class PlaceDisplays : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(Yard(), "Yard", &error)) << error;
    world.clock().timeScale = 1;  // the hub pauses a map at its creation; play has begun
    hub = world.FindByName("Main Camera")->GetComponent<GameUI>();
    stacks = world.FindByName("Stacks")->GetComponent<WoodStacks>();
    cows = world.FindByName("Pasture")->GetComponent<AnimalHerd>();
    hens = world.FindByName("Run")->GetComponent<AnimalHerd>();
    ASSERT_TRUE(hub && stacks && cows && hens);
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  // Which children of `path` show, in order.
  std::vector<bool> Showing(const char* path) {
    std::vector<bool> out;
    for (const Transform* c : world.FindByPath(path)->transform().children()) out.push_back(c->sceneObject().activeSelf());
    return out;
  }
  std::vector<Transform*> Cows() { return world.FindByPath("/Pasture")->transform().children(); }

  SettingsStore store;
  World world;
  GameUI* hub = nullptr;
  WoodStacks* stacks = nullptr;
  AnimalHerd* cows = nullptr;
  AnimalHerd* hens = nullptr;
};

TEST_F(PlaceDisplays, TheYardShowsAStackForEachUnitOfWoodAndThePensTheirOwnKindsCount) {
  struct Case {
    int woods, cows, chikens, sheeps;
    int stacksShown, cowsShown, hensShown;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {4, 3, 0, 5, 4, 3, 0},   // sheep are not the pasture's, nor the run's
      {10, 8, 2, 0, 10, 8, 2},
      {12, 50, 99, 99, 10, 8, 4},  // above what the places hold: all of them, no more
      {1, 1, 1, 0, 1, 1, 1},   // taken away again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.woods);
    hub->currentWoods = c.woods;
    hub->animals.cows = c.cows;
    hub->animals.chikens = c.chikens;
    hub->animals.sheeps = c.sheeps;
    Frames(1);
    EXPECT_EQ(stacks->shown(), c.stacksShown);
    EXPECT_EQ(cows->shown(), c.cowsShown);
    EXPECT_EQ(hens->shown(), c.hensShown);
    // The first ones show, in order: a yard empties from its far end.
    const std::vector<bool> showing = Showing("/Stacks");
    for (size_t i = 0; i < showing.size(); ++i) EXPECT_EQ(showing[i], static_cast<int>(i) < c.stacksShown) << i;
  }
}

TEST_F(PlaceDisplays, CowsGrazeAndWanderInsideTheirPenAndStandStillWhilePaused) {
  hub->animals.cows = 8;
  std::vector<Vector3> start;
  for (const Transform* cow : Cows()) start.push_back(cow->localPosition());
  float farthest = 0, deepestDip = 0;
  for (int frame = 0; frame < 1200; ++frame) {  // two minutes
    Frames(1);
    for (size_t i = 0; i < Cows().size(); ++i) {
      const Transform* cow = Cows()[i];
      const Vector3 p = cow->localPosition();
      ASSERT_GE(p.x, -8.0f) << cow->sceneObject().name;
      ASSERT_LE(p.x, 8.0f);
      ASSERT_GE(p.z, -5.0f);
      ASSERT_LE(p.z, 5.0f);
      farthest = std::max(farthest, Vector3::Distance(p, start[i]));
      deepestDip = std::max(deepestDip, Quaternion::Angle(cow->Find("Head")->localRotation(), Quaternion::Identity()));
    }
  }
  EXPECT_GT(farthest, 2.0f) << "no cow walked anywhere";
  EXPECT_GT(deepestDip, 15.0f) << "no cow lowered its head to graze";
  EXPECT_LT(deepestDip, 90.0f);

  // A paused game: not a step, not a nod.
  world.clock().timeScale = 0;
  std::vector<Vector3> at;
  std::vector<Quaternion> heads;
  for (const Transform* cow : Cows()) {
    at.push_back(cow->localPosition());
    heads.push_back(cow->Find("Head")->localRotation());
  }
  Frames(100);
  for (size_t i = 0; i < Cows().size(); ++i) {
    EXPECT_EQ(Cows()[i]->localPosition(), at[i]);
    EXPECT_LT(Quaternion::Angle(Cows()[i]->Find("Head")->localRotation(), heads[i]), 1e-3f);
  }
}

}  // namespace
}  // namespace furrow::test
