// Every scene file and template the game ships loads as the game loads it, with every key known
// and every value in range: a misspelt key in one of them would stop that scene from loading.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/window/presentation_services.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

// The names of the files in a folder of the shipped assets, without ".json".
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(FURROW_SOURCE_DIR) / "assets" / folder))
    if (entry.path().extension() == ".json" && entry.path().stem() != "scenes") names.push_back(entry.path().stem());
  return names;
}

TEST(ShippedAssets, EverySceneAndTemplateLoads) {
  RegisterGameComponents();
  const std::vector<std::string> scenes = Names("scenes"), templates = Names("templates");
  EXPECT_GE(scenes.size(), 3u);
  EXPECT_GE(templates.size(), 4u);
  auto check = [](const std::string& what, const std::function<bool(World&, std::string&)>& load) {
    SCOPED_TRACE(what);
    PresentationServices services;
    World world;
    services.Attach(world);
    PhysicsWorld physics(world);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    LogCapture log;
    EXPECT_TRUE(load(world, error)) << error << log.text();
    world.RunFrame(0.02f);
    EXPECT_FALSE(log.Contains("error: ")) << log.text();
    world.DestroyAllExceptPersistent();
  };
  for (const std::string& scene : scenes)
    check("scene " + scene, [&](World& world, std::string& error) { return world.scenes().LoadNow(scene, &error); });
  for (const std::string& name : templates)
    check("template " + name, [&](World& world, std::string&) { return world.scenes().Instantiate(name) != nullptr; });
}

}  // namespace
}  // namespace furrow::test
