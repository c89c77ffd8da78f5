#pragma once
// A test on the shipped game map, loaded as the game loads it: an in-memory settings store,
// the presentation services and physics, every registered component. Header only: the suites
// that include it link the game.
#include <string>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"

namespace furrow::test {

class ShippedMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    services.Attach(world);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadNow("GameMap", &error)) << error;
  }

  SettingsStore store;
  PresentationServices services;
  World world;
  PhysicsWorld physics{world};
};

}  // namespace furrow::test
