/*
 * Builds a small farm for the saved-game tests in a world the caller owns, and hands out pointers
 * to its hub, roster and saved game. The helpers create named objects and later steps find them
 * again by name through Object, so the objects must exist before the roster and the save lists are
 * filled. The saved game comes last: waking it lays the stored state over everything built before
 * it.
 */
#include "saved_game_fixture.h"

#include <stdexcept>

#include "game_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace furrow::test {

namespace {

// Each view is a child of the vehicle, and all views of one vehicle share a name such as "Tractor
// View". With zero views, as for the pickup, cameraSwitchView stays empty.
SceneObject& MakeVehicle(World& world, const std::string& name, FarmingVehcile kind, Vector3 at, int views) {
  SceneObject& o = world.CreateObject(name);
  o.transform().SetPosition(at);
  o.AddComponent<RigidBody>().mass = 1500;
  CarController& car = o.AddComponent<CarController>();
  car.farmingVehcile = kind;
  car.inputs.vehicleMode = VehicleMode::Empty;
  for (int i = 0; i < views; ++i)
    car.cameraSwitchView.push_back(Ref<Transform>(world.CreateObject(name + " View", &o.transform()).transform()));
  return o;
}

SceneObject& MakeImplement(World& world, const std::string& name, const std::string& tag, Vector3 at) {
  SceneObject& o = world.CreateObject(name);
  o.tag = tag;
  o.transform().SetPosition(at);
  o.AddComponent<RigidBody>().mass = 700;
  o.AddComponent<BoxCollider>();
  o.AddComponent<VehicleComponent>();
  // Only trailers get a TrailerController, so SavedFarm::Trailer must not be asked for any other
  // implement.
  if (tag == "Trailer") o.AddComponent<TrailerController>();
  return o;
}

SceneObject& MakeField(World& world, const std::string& name, bool locked) {
  SceneObject& o = world.CreateObject(name);
  o.tag = "Farm";
  o.AddComponent<FarmGround>().Locked = locked;
  return o;
}

}  // namespace

SavedFarm::SavedFarm(World& w) : world(w) {
  RegisterGameComponents();
  SceneObject& camera = world.CreateObject("Main Camera");
  hub = &camera.AddComponent<GameUI>();
  roster = &camera.AddComponent<VehicleGUI>();
  hub->vehicleGUI = Ref<VehicleGUI>(roster);

  MakeVehicle(world, "Car", FarmingVehcile::Car, {0, 0, 0}, 1);
  MakeVehicle(world, "Tractor", FarmingVehcile::Tractor, {10, 0, 0}, 2);
  MakeVehicle(world, "Combine", FarmingVehcile::Combine, {20, 0, 0}, 2);
  SceneObject& pickup = MakeVehicle(world, "Pickup", FarmingVehcile::Car, {30, 0, 0}, 0);
  pickup.SetActive(false);
  MakeImplement(world, "Plow", "Plow", {0, 0, 20});
  MakeImplement(world, "Seeder", "Seeder", {10, 0, 20});
  MakeImplement(world, "Wheat Head", "HarvestWheat", {20, 0, 20});
  MakeImplement(world, "Trailer", "Trailer", {30, 0, 20});
  MakeImplement(world, "Trailer 2", "Trailer", {40, 0, 20});
  MakeField(world, "Field 1", false);
  MakeField(world, "Field 2", true);
  MakeField(world, "Field 3", true);

  for (const char* v : {"Car", "Tractor", "Combine"}) roster->vehciles.push_back(Ref<Transform>(Object(v).transform()));
  roster->curVehicle = 1;
  roster->CurrentVehicle();  // the tractor
  VehicleSetting offer;
  offer.price = 30000;
  offer.Vehicle = Ref<SceneObject>(&pickup);
  hub->vehiclesSetting = {offer};

  SceneObject& saved = world.CreateObject("Save System");
  // Switched off before SaveSystem is added, so that it can't wake and restore while its lists are
  // still empty.
  saved.SetActive(false);
  saves = &saved.AddComponent<SaveSystem>();
  // The order matters: attachments are stored as an index into this list, from Car at 0 and
  // Tractor at 1 up to "Trailer 2" at 8.
  for (const char* o : {"Car", "Tractor", "Combine", "Pickup", "Plow", "Seeder", "Wheat Head", "Trailer", "Trailer 2"})
    saves->sceneObjects.push_back(Ref<Transform>(Object(o).transform()));
  for (const char* f : {"Field 1", "Field 2", "Field 3"})
    saves->farmGrounds.push_back(Ref<Transform>(Object(f).transform()));
  saved.SetActive(true);  // wakes it: the restore runs now, with its lists set
}

SceneObject& SavedFarm::Object(const std::string& name) const {
  // The flag has to let inactive objects through, as the pickup is looked up while switched off.
  SceneObject* o = world.FindByName(name, true);
  if (!o) throw std::runtime_error("no object " + name);
  return *o;
}

}  // namespace furrow::test
