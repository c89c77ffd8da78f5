#pragma once
// A small world for the road traffic: the registered components, physics, a ground to stand on
// and scenes built from JSON, as the map loads them. `Road` writes one road of numbered nodes
// along +z between two junctions, for scenes that need a network.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_components.h"
#include "platform/math/vector.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace furrow::test {

using Json = nlohmann::json;

// Nodes "1".."count" on the ground plane from `start` on by `step` (x, z), linked to the
// junctions at `from` (before node 1) and `to` (after the last), with the mode given.
inline Json Road(const std::string& name, int count, Vector2 start, Vector2 step, const std::string& from,
                 const std::string& to, int mode = 0) {
  Json nodes = Json::array();
  for (int k = 1; k <= count; ++k) {
    const std::string before = k == 1 ? from : "/AIContoller/Paths/" + name + "/" + std::to_string(k - 1);
    const std::string next = k == count ? to : "/AIContoller/Paths/" + name + "/" + std::to_string(k + 1);
    nodes.push_back({{"name", std::to_string(k)},
                     {"position", {start.x + step.x * static_cast<float>(k - 1), 1, start.y + step.y * static_cast<float>(k - 1)}},
                     {"layer", 2},
                     {"components",
                      {{{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}}}},
                       {{"type", "VehicleWay"}, {"fields", {{"way_before", before}, {"way_next", next}, {"mode", mode}}}}}}});
  }
  return {{"name", name}, {"components", {{{"type", "VehiclePath"}}}}, {"children", nodes}};
}

class TrafficWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
  }

  // Loads a scene of `objects` on a wide ground.
  void Load(Json objects) {
    objects.push_back({{"name", "Ground"},
                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"center", {0, -1, 0}}, {"size", {2000, 2, 2000}}}}}}}});
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson({{"objects", objects}}, "Traffic", &error)) << error;
  }

  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }

  template <class T>
  T& At(const std::string& path) {
    SceneObject* o = world.FindByPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    T* t = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
};

}  // namespace furrow::test
