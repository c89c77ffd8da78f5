// The shipped implements on the shipped vehicles: riding as a rigid child at the vehicle's
// origin (as hitching attaches them), each digger's ray down must reach the field's mesh and
// not stop at the implement's own collider or the vehicle's, so that working paints the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "farming/farm_ground.h"
#include "game_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

struct Rig {
  const char* vehicle;
  const char* implement;
  FarmingComponentMode mode;
};

TEST(ShippedImplements, EachDiggerPaintsTheFieldUnderItsVehicle) {
  const Rig rigs[] = {{"Tractor", "Plow", FarmingComponentMode::Plow},
                      {"Tractor", "Seeder", FarmingComponentMode::Seeder},
                      {"Combine", "WheatHead", FarmingComponentMode::HarvestWheat},
                      {"Combine", "CornHead", FarmingComponentMode::HarvestCorn}};
  RegisterGameComponents();
  for (const Rig& rig : rigs) {
    SCOPED_TRACE(rig.implement);
    SettingsStore store;
    World world;
    world.SetService<SettingsStore>(&store);
    PhysicsWorld physics(world);
    const Json scene = {
        {"objects",
         {{{"name", "Field"},
           {"tag", "Farm"},
           {"position", {0, 0.02, 0}},
           {"components",
            {{{"type", "MeshFilter"},
              {"fields", {{"shape", "plane"}, {"size", {60, 1, 60}}, {"segments", 20}, {"unsharedVertices", true}}}},
             {{"type", "MeshCollider"}},
             {{"type", "FarmGround"}, {"fields", {{"diggers", {"/Vehicle/Implement/Digger"}}}}}}}},
          {{"name", "Vehicle"},
           {"template", rig.vehicle},
           {"position", {0, 1.2, 0}},
           {"children", {{{"name", "Implement"}, {"template", rig.implement}}}}}}}};
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadFromJson(scene, "Rig", &error)) << error;
    SceneObject& implement = *world.FindByPath("/Vehicle/Implement", true);
    // Hitched: a rigid part of the vehicle's body, without a body of its own.
    if (RigidBody* own = implement.GetComponent<RigidBody>()) world.Destroy(*own);
    CarController& car = *world.FindByPath("/Vehicle")->GetComponent<CarController>();
    FarmGround& field = *world.FindByPath("/Field")->GetComponent<FarmGround>();
    car.farmingComponentMode = rig.mode;
    car.connectBack = true;
    car.connectedVehicle = &implement.transform();
    car.currentFarm = &field;
    car.seedType = 1;
    field.farmstatus = rig.mode == FarmingComponentMode::Plow     ? Farmstatus::Plowable
                       : rig.mode == FarmingComponentMode::Seeder ? Farmstatus::Seedable
                                                                  : Farmstatus::Plowable;
    for (int i = 0; i < 50; ++i) world.RunFrame(0.02f);  // settles on its wheels
    implement.GetComponent<VehicleComponent>()->SwitchWorkOn();
    const Vector3 digger = world.FindByPath("/Vehicle/Implement/Digger")->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(digger, Vector3::Down(), hit));
    EXPECT_EQ(&hit.collider->sceneObject(), world.FindByPath("/Field")) << hit.collider->sceneObject().Path();
    if (rig.mode == FarmingComponentMode::Plow || rig.mode == FarmingComponentMode::Seeder) {
      world.RunFrame(0.02f);
      EXPECT_EQ(field.digged, 0.25f);
    }
  }
}

}  // namespace
}  // namespace furrow::test
