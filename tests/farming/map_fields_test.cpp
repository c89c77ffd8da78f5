// The game map's fields as shipped: each a Farm-tagged FarmGround on a mesh small enough that
// 400 painted triangles cover most of it, in lanes as wide as the plow and the seeder work,
// every implement's digger listed, a trigger and map shape that fit the field, and crops of
// more than a combine's tankful each that cover the field's lanes. Field 1 is the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "game_components.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"
#include "support/shipped_map_test.h"

namespace furrow::test {
namespace {

constexpr int kTankful = 100;  // a combine's grain tank, in plants

struct Extent {
  float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
  void Add(Vector3 p) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_z = std::min(min_z, p.z), max_z = std::max(max_z, p.z);
  }
  bool Holds(const Extent& in, float slack = 0.01f) const {
    return in.min_x >= min_x - slack && in.max_x <= max_x + slack && in.min_z >= min_z - slack &&
           in.max_z <= max_z + slack;
  }
};

Extent BoxExtent(const BoxCollider& box) {
  Extent e;
  const Vector3 h = box.size * 0.5f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) e.Add(box.transform().TransformPoint(box.center + Vector3{sx * h.x, 0, sz * h.z}));
  return e;
}

// The game map loaded as the game loads it.
class MapFields : public ShippedMapTest {};

TEST_F(MapFields, EveryFieldIsWorkableAndHarvestable) {
  world.clock().timeScale = 1;  // the hub waits paused for the player; a step takes up the colliders
  world.RunFrame(0.02f);

  std::set<const SceneObject*> implement_diggers;
  for (Transform* implement : world.FindByPath("/Implements")->transform().children())
    if (const VehicleComponent* c = implement->sceneObject().GetComponent<VehicleComponent>(); c && c->digger)
      implement_diggers.insert(c->digger.get());
  ASSERT_GE(implement_diggers.size(), 4u);

  const Transform& fields = world.FindByPath("/Fields")->transform();
  ASSERT_EQ(fields.childCount(), 5);
  for (Transform* t : fields.children()) {
    SceneObject& object = t->sceneObject();
    SCOPED_TRACE(object.name);
    EXPECT_EQ(object.tag, "Farm");
    const FarmGround* field = object.GetComponent<FarmGround>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Locked, object.name != "Field 1");
    EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);

    // The mesh: each triangle its own vertices, few enough that 400 cover 85 % of it.
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const Mesh& mesh = *filter->mesh;
    EXPECT_GE(mesh.triangleCount(), 400);
    EXPECT_LE(mesh.triangleCount() * 0.85f, 400.0f);
    EXPECT_EQ(mesh.vertices.size(), mesh.triangles.size());
    EXPECT_EQ(mesh.colors.size(), mesh.vertices.size());
    const MeshCollider* ground = object.GetComponent<MeshCollider>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->sharedMesh.get(), &mesh);
    // Lanes along z as wide as the plow (2.4 m) to the seeder (3.2 m) works.
    const float cell_x = filter->size.x / static_cast<float>(filter->segments);
    EXPECT_GE(cell_x, 2.4f);
    EXPECT_LE(cell_x, 3.2f);
    Extent area;
    for (const Vector3& v : mesh.vertices) area.Add(object.transform().TransformPoint(v));

    // The zone's trigger holds the field; the map shows the field's own shape.
    const BoxCollider* zone = nullptr;
    for (const BoxCollider* box : object.GetComponents<BoxCollider>())
      if (box->isTrigger) zone = box;
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(BoxExtent(*zone).Holds(area));
    const SceneObject* shape = world.FindByPath("/Map Layer/" + object.name);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetComponent<MeshFilter>()->size.x, filter->size.x);
    EXPECT_EQ(shape->GetComponent<MeshFilter>()->size.z, filter->size.z);

    // Every implement's digger is checked.
    std::set<const SceneObject*> listed;
    for (const Ref<Transform>& d : field->diggers) {
      ASSERT_TRUE(d);
      listed.insert(&d->sceneObject());
    }
    EXPECT_EQ(listed, implement_diggers);
    const FarmGround::FarmTextures& look = field->farmTextures;
    std::set<const Texture*> textures{look.Plowable.get(), look.Seedable.get(), look.Plantsgrow.get(), look.Harvest.get()};
    EXPECT_EQ(textures.size(), 4u);
    EXPECT_FALSE(textures.count(nullptr));
    EXPECT_TRUE(look.UIUnlocked && look.UILocked && look.UIUnlocked != look.UILocked);

    // Each crop: hidden at first; shown, more plants than a tankful, each a tagged trigger
    // directly in its group, together covering every lane of the field.
    for (const auto& [group, tag] : {std::pair{field->wheatPlants, "Wheat"}, std::pair{field->cornPlants, "Corn"}}) {
      SCOPED_TRACE(tag);
      ASSERT_TRUE(group);
      EXPECT_FALSE(group->activeSelf());
      EXPECT_EQ(group->transform().parent(), &object.transform());
      group->SetActive(true);
      std::vector<Extent> plants;
      for (Transform* plant : group->transform().children()) {
        EXPECT_EQ(plant->sceneObject().tag, tag);
        const BoxCollider* trigger = plant->sceneObject().GetComponent<BoxCollider>();
        ASSERT_TRUE(trigger && trigger->isTrigger);
        plants.push_back(BoxExtent(*trigger));
      }
      EXPECT_GT(static_cast<int>(plants.size()), kTankful);
      const int lanes = filter->segments, cells = filter->segmentsZ;
      int covered = 0;
      for (int lane = 0; lane < lanes; ++lane)
        for (int cell = 0; cell < cells; ++cell) {
          const float x = area.min_x + (static_cast<float>(lane) + 0.5f) * (area.max_x - area.min_x) / static_cast<float>(lanes);
          const float z = area.min_z + (static_cast<float>(cell) + 0.5f) * (area.max_z - area.min_z) / static_cast<float>(cells);
          const bool under = std::any_of(plants.begin(), plants.end(), [&](const Extent& p) {
            return x >= p.min_x && x <= p.max_x && z >= p.min_z && z <= p.max_z;
          });
          covered += under ? 1 : 0;
        }
      // All but the cells at the ends of the lanes, where the last plant row stops short.
      EXPECT_GE(covered, lanes * (cells - 2));
      group->SetActive(false);
    }
  }
}

// The tutorial tractor with the plow riding on it (as hitching attaches it: a rigid child at
// the tractor's origin, without a body of its own), driven flat out along the first lane of
// field 1, paints every triangle of that lane and no other.
TEST_F(MapFields, ThePlowedTractorPaintsAWholeLaneOfTheTutorialField) {
  SceneObject& field_object = *world.FindByPath("/Fields/Field 1");
  FarmGround& field = *field_object.GetComponent<FarmGround>();
  const MeshFilter& filter = *field_object.GetComponent<MeshFilter>();
  SceneObject& tractor = *world.FindByPath("/Vehicles/Tractor");
  SceneObject& plow = *world.FindByPath("/Implements/Plow");
  world.Destroy(*plow.GetComponent<RigidBody>());
  plow.transform().SetParent(&tractor.transform(), false);
  plow.transform().SetLocalPosition({});
  plow.transform().SetLocalRotation(Quaternion::Identity());
  CarController& car = *tractor.GetComponent<CarController>();
  car.connectBack = true;
  car.connectedVehicle = &plow.transform();
  car.farmingComponentMode = FarmingComponentMode::Plow;
  car.currentFarm = &field;
  // At the start of the first lane, facing along it.
  const Vector3 corner = field_object.transform().position() - Vector3{filter.size.x / 2, 0, filter.size.z / 2};
  const float lane_width = filter.size.x / static_cast<float>(filter.segments);
  tractor.transform().SetPositionAndRotation(corner + Vector3{lane_width / 2, 1.1f, -3}, Quaternion::Identity());
  world.FindByPath("/Main Camera")->GetComponent<GameUI>()->SelectControlMode("Buttons");
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0f / 60);  // settles on its wheels
  plow.GetComponent<VehicleComponent>()->SwitchWorkOn();
  world.input().SetKey(Key::W, true);
  for (int i = 0; i < 60 * 14 && tractor.transform().position().z < corner.z + filter.size.z + 8; ++i)
    world.RunFrame(1.0f / 60);
  world.input().SetKey(Key::W, false);
  ASSERT_GT(tractor.transform().position().z, corner.z + filter.size.z + 4) << "drove past the field's end";

  const int cells = filter.segmentsZ;
  EXPECT_EQ(field.digged, 2 * cells * FarmGround::kPaintStep);
  const Mesh& mesh = *filter.mesh;
  for (int t = 0; t < mesh.triangleCount(); ++t) {
    Vector3 centre;
    for (int k = 0; k < 3; ++k) centre += mesh.vertices[static_cast<size_t>(3 * t + k)];
    const bool in_first_lane = centre.x / 3 < -filter.size.x / 2 + lane_width;
    const bool painted = mesh.colors[static_cast<size_t>(3 * t)] != FarmGround::kUnworked;
    EXPECT_EQ(painted, in_first_lane) << "triangle " << t;
  }
}

}  // namespace
}  // namespace furrow::test
