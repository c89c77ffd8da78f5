#pragma once
// A test on the shipped game map (or its templates), loaded as the game loads it: an in-memory
// settings store, the presentation services and physics, every registered component. Header
// only: the suites that include it link the game.
#include <string>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"

namespace furrow::test {

// A world as the game gives it, on the shipped assets, before any scene is loaded (templates
// built on their own).
class ShippedAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    services.Attach(world);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  }

  SettingsStore store;
  PresentationServices services;
  World world;
  PhysicsWorld physics{world};
};

class ShippedMapTest : public ShippedAssetsTest {
 protected:
  void SetUp() override {
    ShippedAssetsTest::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(world.scenes().LoadNow("GameMap", &error)) << error;
  }
};

}  // namespace furrow::test
