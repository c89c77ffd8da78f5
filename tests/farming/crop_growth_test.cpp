// A sown crop rises from its sprout height and ripens in colour as its field's grow timer runs
// down, on materials of its own that all its plants share, and stands full and ripe otherwise.
#include <gtest/gtest.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "farming/crop_growth.h"
#include "farming/farm_ground.h"
#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

Json FieldWithWheat(const std::string& name, float x) {
  return {{"name", name},
          {"position", {x, 0, 0}},
          {"components", {{{"type", "FarmGround"}, {"fields", {{"wheatPlants", "Wheat Plants"}}}}}},
          {"children",
           {{{"name", "Wheat Plants"},
             {"active", false},
             {"components",
              {{{"type", "Placement"},
                {"fields", {{"template", "WheatPlant"}, {"grids", {{{"columns", 2}, {"rows", 2}, {"step", {3, 2.5}}}}}}}},
               {{"type", "CropGrowth"}, {"fields", {{"sprout", 0.2}, {"youngColor", {0.5, 0.8, 0.3, 1}}}}}}}}}}};
}

class CropGrowthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    services.Attach(world);  // shares named materials, as the game does
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    const Json scene = {{"objects", {FieldWithWheat("Growing", 0), FieldWithWheat("Fallow", 20)}}};
    ASSERT_TRUE(world.scenes().LoadFromJson(scene, "Crops", &error)) << error;
    FarmGround& growing = Field("Growing");
    growing.farmstatus = Farmstatus::Plantsgrow;
    growing.wheat = true;
  }
  FarmGround& Field(const std::string& name) { return *world.FindByPath("/" + name)->GetComponent<FarmGround>(); }
  SceneObject& Plant(const std::string& field, int plant, const std::string& part) {
    SceneObject* found =
        world.FindByPath("/" + field + "/Wheat Plants/WheatPlant " + std::to_string(plant) + "/" + part, true);
    if (!found) throw std::runtime_error("no plant " + std::to_string(plant) + " on " + field);
    return *found;
  }
  Transform& Stand(const std::string& field, int plant) { return Plant(field, plant, "Stand").transform(); }
  const Material& Stalks(const std::string& field, int plant) {
    return *Plant(field, plant, "Stand/Stalks").GetComponent<MeshRenderer>()->material;
  }
  // The material every crop's stalks start from, shared through the world's library.
  MaterialPtr SharedStalks() {
    std::string error;
    return world.Service<MaterialLibrary>()->Find("Wheat Stalks", world.scenes().assetFolder(), error);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.RunFrame(0.1f);
  }

  SettingsStore store;
  PresentationServices services;
  World world;
  PhysicsWorld physics{world};
};

TEST_F(CropGrowthTest, TheCropRisesAndRipensWithItsFieldsTimer) {
  world.RunFrame(0.02f);
  ASSERT_TRUE(world.FindByPath("/Growing/Wheat Plants")->activeSelf());
  const MaterialPtr shared = SharedStalks();
  ASSERT_TRUE(shared);
  const Color ripe = shared->color;
  for (int plant = 0; plant < 4; ++plant) EXPECT_NEAR(Stand("Growing", plant).localScale().y, 0.2f, 0.01f);
  EXPECT_EQ(Stand("Growing", 0).localScale().x, 1);
  const Color young = Stalks("Growing", 0).color;
  EXPECT_NEAR(young.g, ripe.g * 0.8f, 0.01f);
  EXPECT_NEAR(young.r, ripe.r * 0.5f, 0.01f);
  // One material for all the group's stalks, apart from the one every other crop shares.
  for (int plant = 1; plant < 4; ++plant) EXPECT_EQ(&Stalks("Growing", plant), &Stalks("Growing", 0));
  EXPECT_NE(&Stalks("Growing", 0), shared.get());

  Run(30);
  const float half = Stand("Growing", 3).localScale().y;
  EXPECT_NEAR(half, 0.2f + 0.8f * (30.02f / 60), 0.02f);
  world.clock().timeScale = 0;  // paused: nothing grows
  Run(10);
  EXPECT_EQ(Stand("Growing", 3).localScale().y, half);
  world.clock().timeScale = 1;
  Run(31);
  ASSERT_EQ(Field("Growing").farmstatus, Farmstatus::Harvest);
  EXPECT_EQ(Stand("Growing", 3).localScale().y, 1);
  EXPECT_EQ(Stalks("Growing", 3).color, ripe);
  EXPECT_EQ(shared->color, ripe);  // no other crop was tinted

  // A crop shown while its field does not grow stands full and ripe from its first frame.
  world.FindByPath("/Fallow/Wheat Plants", true)->SetActive(true);
  EXPECT_EQ(Stand("Fallow", 0).localScale().y, 1);
  EXPECT_EQ(Stalks("Fallow", 0).color, ripe);
}

}  // namespace
}  // namespace furrow::test
