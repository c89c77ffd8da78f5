/*
 * Builds the small farm world that the field tests drive, and gives them short ways to move
 * vehicles, run frames and read back what the field shows. SetUp loads the scene from JSON but
 * runs no frame, so a test can still set the field's state before the field starts up. Moving a
 * vehicle paints nothing by itself: the field reacts when a frame runs, with the implement
 * switched on beforehand. Every lookup goes through Object, which throws on a wrong path.
 */
#include "field_fixture.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "farming/field_rules.h"
#include "game_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"
#include "world/minimap_icon.h"

namespace furrow::test {

namespace {

// The field plane has 20 by 10 cells of two triangles each, so 400 triangles, and each one painted
// adds 0.25 to the field's percentage. It covers x -20 to 20 and z -10 to 10, just above the
// ground box, whose top is at y 0. The vehicles park at z -40, over the ground but off the field.
// Each Digger hangs straight above its vehicle's origin, so placing the vehicle places the digger.
// Changing the plane's size or segments, or the digger offsets, upsets the triangle counts and
// positions the tests rely on.
const char* kFieldScene = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 0], "size": [300, 2, 300]}}]},
  {"name": "Icons", "active": false, "children": [
    {"name": "Field Icon", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Dot"}}]}]},
  {"name": "Field", "tag": "Farm", "position": [0, 0.02, 0],
   "components": [
     {"type": "MeshFilter", "fields": {"shape": "plane", "size": [40, 1, 20], "segments": 20, "segmentsZ": 10,
                                       "unsharedVertices": true}},
     {"type": "MeshRenderer", "fields": {"material": {"vertexColors": "Blend", "mainTexture": "Grass", "workTexture": "Grass"}}},
     {"type": "MeshCollider"},
     {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1.5, 0], "size": [40, 3, 20]}},
     {"type": "MinimapIcon", "fields": {"iconTemplate": "/Icons/Field Icon"}},
     {"type": "FarmGround", "fields": {
        "diggers": ["/Tractor/Plow/Digger", "/Second Tractor/Plow/Digger", "/Combine/Head/Digger"],
        "farmTextures": {"Plowable": "Stubble", "Seedable": "PlowedSoil", "Plantsgrow": "SeededSoil", "Harvest": "Wheat",
                         "PlowableColor": [1, 0.9, 0.5, 1], "SeedableColor": [0.5, 0.3, 0.1, 1],
                         "PlantsgrowColor": [0.2, 0.8, 0.2, 1], "HarvestColor": [1, 0.6, 0, 1],
                         "UIUnlocked": "Dot", "UILocked": "Knob"},
        "wheatPlants": "Wheat Plants", "cornPlants": "Corn Plants"}}],
   "children": [
     {"name": "Wheat Plants", "active": false, "children": [
       {"name": "Wheat 0", "children": [{"name": "Stalk"}]}, {"name": "Wheat 1"}, {"name": "Wheat 2"}, {"name": "Wheat 3"}]},
     {"name": "Corn Plants", "active": false, "children": [{"name": "Corn 0"}, {"name": "Corn 1"}, {"name": "Corn 2"}]}]},
  {"name": "Other Field", "tag": "Farm", "position": [0, 0.02, 60],
   "components": [{"type": "MeshFilter", "fields": {"shape": "plane", "size": [20, 1, 20], "segments": 4, "unsharedVertices": true}},
                  {"type": "MeshCollider"}, {"type": "FarmGround"}]},
  {"name": "Crate", "position": [60, 0.5, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Tractor", "position": [0, 0, -40],
   "components": [{"type": "CarController", "fields": {"farmingVehcile": "Tractor", "farmingComponentMode": "Plow",
                                                       "connectBack": true, "connectedVehicle": "Plow",
                                                       "canFarming": true, "currentFarm": "/Field"}}],
   "children": [{"name": "Plow", "components": [{"type": "VehicleComponent", "fields": {"digger": "Plow/Digger", "connected": true}}],
                 "children": [{"name": "Digger", "active": false, "position": [0, 1, 0]}]}]},
  {"name": "Second Tractor", "position": [10, 0, -40],
   "components": [{"type": "CarController", "fields": {"farmingVehcile": "Tractor", "farmingComponentMode": "Plow",
                                                       "connectBack": true, "connectedVehicle": "Plow",
                                                       "canFarming": true, "currentFarm": "/Field"}}],
   "children": [{"name": "Plow", "components": [{"type": "VehicleComponent", "fields": {"digger": "Plow/Digger", "connected": true}}],
                 "children": [{"name": "Digger", "active": false, "position": [0, 1, 0]}]}]},
  {"name": "Combine", "position": [20, 0, -40],
   "components": [{"type": "CarController", "fields": {"farmingVehcile": "Combine", "farmingComponentMode": "HarvestWheat",
                                                       "connectBack": true, "connectedVehicle": "Head",
                                                       "canFarming": true, "currentFarm": "/Field"}}],
   "children": [{"name": "Head", "components": [{"type": "VehicleComponent", "fields": {"digger": "Head/Digger", "connected": true}}],
                 "children": [{"name": "Digger", "active": false, "position": [0, 1, 0]}]}]},
  {"name": "Canvas", "children": [{"name": "Tutorials", "active": false, "children": [
    {"name": "Card 0", "active": false}, {"name": "Card 1", "active": false}, {"name": "Card 2", "active": false},
    {"name": "Card 3", "active": false}, {"name": "Card 4", "active": false}]}]},
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [{"type": "GameUI", "fields": {
      "gamePanels": {"tutorialsPanel": "/Canvas/Tutorials"},
      "UITutorials": ["/Canvas/Tutorials/Card 0", "/Canvas/Tutorials/Card 1", "/Canvas/Tutorials/Card 2",
                      "/Canvas/Tutorials/Card 3", "/Canvas/Tutorials/Card 4"]}}]}
]})";

}  // namespace

// Component types are registered, and the settings store and asset folder put in place, before the
// load, because the scene names components and textures that have to be resolved. A failed
// assertion here skips the test body.
void FieldTest::SetUp() {
  RegisterGameComponents();
  world.SetService<SettingsStore>(&store);
  std::string error;
  ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  // Malformed JSON makes parse throw; error only receives what the scene loader reports.
  ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kFieldScene), "Field", &error)) << error;
  // The hub waits paused for the player's first choice; these tests play from the start.
  world.clock().timeScale = 1;
  field = Object("/Field").GetComponent<FarmGround>();
  ASSERT_NE(field, nullptr);
  // Ties the scene's plane to the constant the tests count with, so a change to one without the
  // other stops here.
  ASSERT_EQ(FieldMesh().triangleCount(), kTriangles);
}

// The true argument lets the search reach inactive objects, such as the plant groups and tutorial
// cards that start hidden.
SceneObject& FieldTest::Object(const std::string& path) const {
  SceneObject* object = world.FindByPath(path, true);
  if (!object) throw std::runtime_error("no object " + path);
  return *object;
}

// The name is a path without its leading slash, so a vehicle inside a group works too, as in
// "Vehicles/Second Tractor".
CarController& FieldTest::Car(const std::string& name) const { return *Object("/" + name).GetComponent<CarController>(); }

// Follows the hitch rather than a fixed child name: the plow for a tractor, the head for the
// combine. The vehicle must have something hitched.
VehicleComponent& FieldTest::Implement(const std::string& vehicle) const {
  return *Car(vehicle).connectedVehicle->sceneObject().GetComponent<VehicleComponent>();
}

// Looked up afresh on each call, so it follows a test that swaps the field's mesh; a reference
// taken earlier does not.
Mesh& FieldTest::FieldMesh() const { return *Object("/Field").GetComponent<MeshFilter>()->mesh; }

Material& FieldTest::FieldMaterial() const { return *Object("/Field").GetComponent<MeshRenderer>()->material; }

// Reads the icon instance, not the template under Icons, so the instance must already exist.
Color FieldTest::IconTint() const {
  return Object("/Field").GetComponent<MinimapIcon>()->iconInstantiated->GetComponent<SpriteRenderer>()->color;
}

std::string FieldTest::IconSprite() const {
  const SpritePtr& sprite =
      Object("/Field").GetComponent<MinimapIcon>()->iconInstantiated->GetComponent<SpriteRenderer>()->sprite;
  return sprite ? sprite->name : "";
}

// Triangle t owns index entries 3t to 3t + 2, so t = 47 uses 141 to 143. The mean of its corners
// lies inside the triangle, clear of the edges it shares with neighbours. t must be below the
// mesh's triangle count.
void FieldTest::Over(const std::string& vehicle, int t) {
  const Mesh& mesh = FieldMesh();
  const Transform& ground = Object("/Field").transform();
  Vector3 centre;
  for (int k = 0; k < 3; ++k) centre += mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t + k)])];
  centre = ground.TransformPoint(centre / 3);
  At(vehicle, centre.x, centre.z);
}

void FieldTest::At(const std::string& vehicle, float x, float z) { Object("/" + vehicle).transform().SetPosition({x, 0, z}); }

void FieldTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world.RunFrame(dt);
}

// Both ends are included: 0 to 9 works ten triangles, or 2.5 percent. Each triangle gets its own
// frame, so game time passes as well.
void FieldTest::Work(const std::string& vehicle, int first, int last) {
  for (int t = first; t <= last; ++t) {
    Over(vehicle, t);
    Frames();
  }
}

// Skips plowing by setting the state directly, then sows all 400 triangles. Seed type 1 gives
// wheat, 2 corn and 0 no crop. The tractor is left in Seeder mode.
void FieldTest::Sow(int seed_type) {
  field->farmstatus = Farmstatus::Seedable;
  Frames();
  Car("Tractor").farmingComponentMode = FarmingComponentMode::Seeder;
  Car("Tractor").seedType = seed_type;
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 1);
}

// Checking the first corner is enough because triangles share no vertices and the field colours
// all three corners together.
int FieldTest::Painted() const {
  const Mesh& mesh = FieldMesh();
  int painted = 0;
  for (int t = 0; t < mesh.triangleCount(); ++t)
    if (!SameColor(mesh.colors[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t)])], FarmGround::kUnworked))
      ++painted;
  return painted;
}

// Counts direct children by their own active flag, so plants inside a hidden group still count as
// standing.
int FieldTest::Standing(const std::string& group) const {
  int standing = 0;
  for (const Transform* plant : Object("/Field/" + group).transform().children())
    if (plant->sceneObject().activeSelf()) ++standing;
  return standing;
}

}  // namespace furrow::test
