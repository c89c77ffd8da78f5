// The vehicle's collision handler: which vehicle takes which implement by its tag, one at a time
// and only the player's; the tutorial card on the first plow; the seed chooser on every seeder;
// the device's buzz on knocks harder than 2 m/s unless the player turned vibration off.
#include <string>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {
namespace {

class Hitching : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    world.SetService<Device>(&device);
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    hub = &camera.AddComponent<GameUI>();
    hub->gamePanels.infoPanel = Ref<SceneObject>(&Hidden("Seed Info"));
    hub->UISeedType = Ref<SceneObject>(&Hidden("Seed Type"));
    hub->gamePanels.tutorialsPanel = Ref<SceneObject>(&Hidden("Tutorials"));
    for (int k = 0; k < 7; ++k) hub->UITutorials.push_back(Ref<SceneObject>(&Hidden("Card " + std::to_string(k))));
  }

  SceneObject& Hidden(const std::string& name) {
    SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  CarController& Vehicle(FarmingVehcile kind) {
    SceneObject& o = world.CreateObject(std::string(EnumName(kind)));
    o.AddComponent<RigidBody>().mass = 3000;
    o.AddComponent<BoxCollider>();
    CarController& car = o.AddComponent<CarController>();
    car.SetEnabled(false);  // its step is not what the handler is about
    car.farmingVehcile = kind;
    car.inputs.vehicleMode = VehicleMode::Player;
    return car;
  }
  // An implement's root as the templates build it: tag, collider, body, implement component
  // with its marker, and a trailer's running gear.
  SceneObject& Implement(const std::string& tag) {
    SceneObject& o = world.CreateObject(tag);
    o.tag = tag;
    o.transform().SetPosition({0, 0, -6});
    o.AddComponent<BoxCollider>();
    o.AddComponent<RigidBody>().mass = 700;
    VehicleComponent& c = o.AddComponent<VehicleComponent>();
    c.iconTopHead = Ref<SceneObject>(&world.CreateObject("Marker", &o.transform()));
    if (tag == "Trailer") o.AddComponent<TrailerController>();
    return o;
  }
  static Collision Knock(SceneObject& other, float speed = 1) {
    Collision c;
    c.collider = Ref<Collider>(other.GetComponent<Collider>());
    c.rigidbody = Ref<RigidBody>(other.GetComponent<RigidBody>());
    c.transform = Ref<Transform>(&other.transform());
    c.sceneObject = Ref<SceneObject>(&other);
    c.relativeVelocity = {0, 0, -speed};
    return c;
  }
  int& Tutorial() { return PlayState::Statics(world).currentTutorial; }

  SettingsStore store;
  NullDevice device;
  World world;
  GameUI* hub = nullptr;
};

TEST_F(Hitching, EachKindOfVehicleTakesItsImplementsByTag) {
  using M = FarmingComponentMode;
  const std::string tags[] = {"Plow", "Seeder", "HarvestWheat", "HarvestCorn", "Trailer", "Vehicle"};
  struct Row {
    FarmingVehcile kind;
    M modes[6];  // by the tags above; Empty: not taken
  } rows[] = {
      {FarmingVehcile::Car, {M::Empty, M::Empty, M::Empty, M::Empty, M::Trailer, M::Empty}},
      {FarmingVehcile::Tractor, {M::Plow, M::Seeder, M::Empty, M::Empty, M::Trailer, M::Empty}},
      {FarmingVehcile::Combine, {M::Empty, M::Empty, M::HarvestWheat, M::HarvestCorn, M::Empty, M::Empty}},
  };
  for (const Row& row : rows) {
    for (size_t i = 0; i < std::size(tags); ++i) {
      CarController& car = Vehicle(row.kind);
      SceneObject& implement = Implement(tags[i]);
      car.OnCollisionEnter(Knock(implement));
      const bool taken = row.modes[i] != M::Empty;
      const std::string what = EnumName(row.kind) + " into " + tags[i];
      EXPECT_EQ(car.farmingComponentMode, row.modes[i]) << what;
      EXPECT_EQ(car.connectBack, taken) << what;
      EXPECT_EQ(car.connectedVehicle.get(), taken ? &implement.transform() : nullptr) << what;
      EXPECT_EQ(implement.GetComponent<VehicleComponent>()->connected, taken) << what;
      if (!taken) {
        EXPECT_EQ(implement.transform().parent(), nullptr) << what;
        EXPECT_TRUE(implement.GetComponent<Collider>()->enabled()) << what;
        EXPECT_NE(implement.GetComponent<RigidBody>(), nullptr) << what;
      }
    }
  }
}

TEST_F(Hitching, OneImplementAtATimeAndOnlyByThePlayersVehicle) {
  CarController& tractor = Vehicle(FarmingVehcile::Tractor);
  SceneObject& trailer = Implement("Trailer");
  tractor.OnCollisionEnter(Knock(trailer));
  SceneObject& seeder = Implement("Seeder");
  tractor.OnCollisionEnter(Knock(seeder, 5));
  EXPECT_EQ(tractor.farmingComponentMode, FarmingComponentMode::Trailer);
  EXPECT_EQ(tractor.connectedVehicle.get(), &trailer.transform());
  EXPECT_FALSE(seeder.GetComponent<VehicleComponent>()->connected);
  EXPECT_FALSE(hub->UISeedType->activeSelf());
  EXPECT_EQ(device.vibrations, 1);  // the knock still buzzes

  for (VehicleMode mode : {VehicleMode::AICar, VehicleMode::Empty}) {
    CarController& other = Vehicle(FarmingVehcile::Tractor);
    other.inputs.vehicleMode = mode;
    SceneObject& plow = Implement("Plow");
    other.OnCollisionEnter(Knock(plow, 10));
    EXPECT_FALSE(other.connectBack) << EnumName(mode);
    EXPECT_EQ(other.farmingComponentMode, FarmingComponentMode::Empty) << EnumName(mode);
  }
  EXPECT_EQ(device.vibrations, 1);
}

TEST_F(Hitching, TheFirstPlowMovesTheTutorialOnAndEverySeederAsksForTheSeed) {
  for (int step : {0, 2, -1}) {
    Tutorial() = step;
    hub->UITutorials[1]->SetActive(false);
    Vehicle(FarmingVehcile::Tractor).OnCollisionEnter(Knock(Implement("Plow")));
    EXPECT_EQ(Tutorial(), step == 0 ? 1 : step);
    EXPECT_EQ(hub->UITutorials[1]->activeSelf(), step == 0) << "step " << step;
  }

  // The chooser comes whether or not a seed was chosen before.
  CarController& tractor = Vehicle(FarmingVehcile::Tractor);
  for (int seed : {0, 1, 2}) {
    tractor.seedType = seed;
    hub->gamePanels.infoPanel->SetActive(false);
    hub->UISeedType->SetActive(false);
    tractor.OnCollisionEnter(Knock(Implement("Seeder")));
    EXPECT_TRUE(hub->gamePanels.infoPanel->activeSelf()) << "seed " << seed;
    EXPECT_TRUE(hub->UISeedType->activeSelf()) << "seed " << seed;
    DetachImplement(tractor);
  }
}

TEST_F(Hitching, HardKnocksBuzzUnlessVibrationIsOffOrTheKnockIsTheVehiclesOwnImplement) {
  CarController& car = Vehicle(FarmingVehcile::Car);
  SceneObject& wall = world.CreateObject("Wall");
  wall.AddComponent<BoxCollider>();
  struct Case {
    float speed;
    int vibrationActive;
    int buzzes;
  } cases[] = {{2.0f, 0, 0}, {2.01f, 0, 1}, {30, 0, 1}, {30, 1, 0}, {30, -1, 0}};
  for (const Case& c : cases) {
    store.SetInt("VibrationActive", c.vibrationActive);
    device.vibrations = 0;
    car.OnCollisionEnter(Knock(wall, c.speed));
    EXPECT_EQ(device.vibrations, c.buzzes) << c.speed << " m/s, VibrationActive " << c.vibrationActive;
  }

  // Hitching the plow rides it on the vehicle: the same knock does not buzz, nor do later ones.
  store.SetInt("VibrationActive", 0);
  device.vibrations = 0;
  CarController& tractor = Vehicle(FarmingVehcile::Tractor);
  SceneObject& plow = Implement("Plow");
  tractor.OnCollisionEnter(Knock(plow, 5));
  tractor.OnCollisionEnter(Knock(plow, 5));
  EXPECT_EQ(device.vibrations, 0);
  // A trailer rides on its hinge alone: knocks from it buzz.
  CarController& towing = Vehicle(FarmingVehcile::Car);
  towing.OnCollisionEnter(Knock(Implement("Trailer"), 5));
  EXPECT_EQ(device.vibrations, 1);
}

}  // namespace
}  // namespace furrow::test
