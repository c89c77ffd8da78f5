// The vehicle's trigger handlers: trade zones open the hub's panels, fields register as the one
// the vehicle works (a locked one offers itself for sale instead), and a combine with a working
// head cuts the plants ahead of it into its tank.
#include <string>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "support/field_stand_in.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {
namespace {

// A world with a hub on the main camera and one player-driven combine whose own step is off. The
// tests call the enter, stay and exit handlers directly with colliders made by Zone and Field, so
// the order of events is exactly the order of the calls. Results are read from the vehicle's
// fields, from which panels are active, and from the hub's shared state. All of that carries over
// from call to call within a test.
class Zones : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    hub = &camera.AddComponent<GameUI>();
    GamePanels& p = hub->gamePanels;
    for (Ref<SceneObject>* panel : {&p.takeWoodPanel, &p.animalsPanel, &p.sellHarvestPanel, &p.refillFuelPanel,
                                    &p.buyFarmPanel, &p.tutorialsPanel})
      *panel = Ref<SceneObject>(&Hidden("Panel"));
    for (int k = 0; k < 7; ++k) hub->UITutorials.push_back(Ref<SceneObject>(&Hidden("Card " + std::to_string(k))));

    SceneObject& v = world.CreateObject("Combine");
    vehicle = &v.AddComponent<CarController>();
    vehicle->SetEnabled(false);  // its step is not what these handlers are about
    vehicle->farmingVehcile = FarmingVehcile::Combine;
    vehicle->inputs.vehicleMode = VehicleMode::Player;
  }

  // Switched off right after creation, so a panel or card found active later was opened by a
  // handler.
  SceneObject& Hidden(const std::string& name) {
    SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  // A trigger volume tagged `tag` at `position`.
  Collider& Zone(const std::string& tag, Vector3 position = {}) {
    SceneObject& o = world.CreateObject(tag);
    o.tag = tag;
    o.transform().SetPosition(position);
    Collider& c = o.AddComponent<BoxCollider>();
    c.isTrigger = true;
    return c;
  }
  // The field component goes on the object that carries the collider, which is how FieldOn finds
  // it again from the collider alone.
  Collider& Field(bool locked, Farmstatus status = Farmstatus::Plowable) {
    Collider& zone = Zone("Farm");
    AddField(zone.sceneObject(), locked, status);
    return zone;
  }
  static Ref<FarmGround> FieldOn(const Collider& zone) { return FindNamed<FarmGround>(zone.sceneObject()); }
  // Returns a reference, so a test can preset the tutorial step as well as read it.
  HubStatics& Statics() { return PlayState::Statics(world); }

  World world;
  GameUI* hub = nullptr;
  CarController* vehicle = nullptr;
};

TEST_F(Zones, TradeZonesOpenTheirPanelsForThePlayersVehicleOfAnyKind) {
  const GamePanels& p = hub->gamePanels;
  struct Case {
    const char* tag;
    // Points at the hub's own reference, so a case is matched by address against the list below.
    // Null stands for a tag that must open nothing.
    const Ref<SceneObject>* panel;
  } cases[] = {{"WoodPlace", &p.takeWoodPanel},
               {"Animals", &p.animalsPanel},
               {"SellPlaceSing", &p.sellHarvestPanel},
               {"RefillFuel", &p.refillFuelPanel},
               {"SellPlace", nullptr},
               {"Untagged", nullptr}};
  const Ref<SceneObject>* all[] = {&p.takeWoodPanel, &p.animalsPanel, &p.sellHarvestPanel, &p.refillFuelPanel,
                                   &p.buyFarmPanel};
  for (FarmingVehcile kind : {FarmingVehcile::Car, FarmingVehcile::Tractor, FarmingVehcile::Combine}) {
    vehicle->farmingVehcile = kind;
    for (const Case& c : cases) {
      // Since leaving a zone closes nothing, a panel opened by the previous case would still be
      // showing here.
      for (const Ref<SceneObject>* panel : all) (*panel)->SetActive(false);
      Collider& zone = Zone(c.tag);
      vehicle->OnTriggerEnter(zone);
      vehicle->OnTriggerExit(zone);  // leaving closes nothing
      // Every panel is checked, not just the expected one: for "Animals" only the animals panel's
      // address matches, and for a null case none does, so all five must be closed.
      for (const Ref<SceneObject>* panel : all)
        EXPECT_EQ((*panel)->activeSelf(), panel == c.panel) << EnumName(kind) << " in " << c.tag;
    }
  }

  // A vehicle the player does not drive opens nothing.
  for (VehicleMode mode : {VehicleMode::AICar, VehicleMode::Empty}) {
    vehicle->inputs.vehicleMode = mode;
    p.refillFuelPanel->SetActive(false);
    vehicle->OnTriggerEnter(Zone("RefillFuel"));
    EXPECT_FALSE(p.refillFuelPanel->activeSelf());
  }
}

TEST_F(Zones, AnUnlockedFieldBecomesTheVehiclesAndStaysSoAfterLeaving) {
  Collider& first = Field(false);
  vehicle->OnTriggerEnter(first);
  EXPECT_TRUE(vehicle->canFarming);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(first));
  vehicle->OnTriggerExit(first);
  // Leaving only withdraws the permission to work; the reference to the field stays until another
  // unlocked field replaces it.
  EXPECT_FALSE(vehicle->canFarming);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(first));

  // A locked field offers itself through the hub; the vehicle keeps its own field.
  Collider& locked = Field(true);
  vehicle->OnTriggerEnter(locked);
  EXPECT_EQ(Statics().currentFarm, FieldOn(locked));
  EXPECT_TRUE(hub->gamePanels.buyFarmPanel->activeSelf());
  EXPECT_FALSE(vehicle->canFarming);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(first));
  // The stay handler can register a field on its own, as the test for a vehicle not the player's
  // shows, so it has to turn a locked one away separately.
  vehicle->OnTriggerStay(locked);
  EXPECT_FALSE(vehicle->canFarming);

  // On into another unlocked field: the vehicle's changes, the hub's offer stays.
  Collider& second = Field(false);
  vehicle->OnTriggerEnter(second);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(second));
  // The hub and the vehicle each hold a currentFarm: the one on offer and the one being worked.
  // Entering an unlocked field must write only the vehicle's.
  EXPECT_EQ(Statics().currentFarm, FieldOn(locked));

  // A "Farm" volume without a field is ignored coming, staying and going.
  Collider& bare = Zone("Farm");
  // Exit comes first, while canFarming is still true from the second field. If a bare volume
  // cleared it, the stay and enter calls after it would have nothing to restore it from, and the
  // checks below would fail.
  vehicle->OnTriggerExit(bare);
  vehicle->OnTriggerStay(bare);
  vehicle->OnTriggerEnter(bare);
  EXPECT_TRUE(vehicle->canFarming);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(second));
}

TEST_F(Zones, AVehicleNotThePlayersRegistersAFieldOnlyWhileStayingInIt) {
  vehicle->inputs.vehicleMode = VehicleMode::AICar;
  Collider& field = Field(false);
  vehicle->OnTriggerEnter(field);
  EXPECT_FALSE(vehicle->canFarming);
  EXPECT_FALSE(vehicle->currentFarm);
  // Staying registers the field whoever drives, so a vehicle that entered under another mode still
  // gets its field.
  vehicle->OnTriggerStay(field);
  EXPECT_TRUE(vehicle->canFarming);
  EXPECT_EQ(vehicle->currentFarm, FieldOn(field));
  vehicle->OnTriggerExit(field);
  EXPECT_FALSE(vehicle->canFarming);
}

// Adds everything a cut depends on: a head hitched to the vehicle and working, and an unlocked
// field in harvest that the vehicle has entered. Tests start from this complete state and change
// one thing at a time.
class Harvesting : public Zones {
 protected:
  void SetUp() override {
    Zones::SetUp();
    SceneObject& h = world.CreateObject("Wheat Head", &vehicle->transform());
    head = &h.AddComponent<VehicleComponent>();
    head->farming = true;
    vehicle->connectBack = true;
    vehicle->connectedVehicle = Ref<Transform>(&h.transform());
    field = &Field(false, Farmstatus::Harvest);
    // Entering through the handler sets canFarming and currentFarm together, as driving in would.
    vehicle->OnTriggerEnter(*field);
    vehicle->transform().SetPositionAndRotation({0, 0, 3}, Quaternion::Euler(0, 90, 0));  // facing +x
  }
  // A plant `ahead` metres in front of the vehicle's origin (behind when negative), off to one side.
  Collider& Plant(const char* crop, float ahead) { return Zone(crop, {ahead, 0, 5}); }

  VehicleComponent* head = nullptr;
  Collider* field = nullptr;
};

TEST_F(Harvesting, AWorkingHeadCutsEitherCropAheadOfTheVehiclesOrigin) {
  // A plant level with the origin, at 0 m, is not cut: it has to be strictly ahead.
  struct Case {
    const char* crop;
    float ahead;
    bool cut;
  } cases[] = {{"Wheat", 0.5f, true}, {"Corn", 2.0f, true}, {"Wheat", 0.0f, false}, {"Corn", -1.0f, false}};
  int tank = 0;
  for (const Case& c : cases) {
    Collider& plant = Plant(c.crop, c.ahead);
    vehicle->OnTriggerEnter(plant);
    // A cut adds one, so the expected tank runs 1, 2, 2, 2 over the four cases.
    tank += c.cut;
    EXPECT_EQ(plant.sceneObject().activeSelf(), !c.cut) << c.crop << " at " << c.ahead;
    EXPECT_EQ(vehicle->CombineHarvestStatus, tank);
  }
  // One below full still accepts a plant and ends at exactly 100, the level at which the
  // next-but-one test expects cutting to stop.
  vehicle->CombineHarvestStatus = 99;
  vehicle->OnTriggerEnter(Plant("Wheat", 1));
  EXPECT_EQ(vehicle->CombineHarvestStatus, 100);
}

TEST_F(Harvesting, NothingIsCutUnlessAWorkingHeadStandsInAFieldReadyForHarvest) {
  Component& owned = *FieldOn(*field).As<Component>();
  // Each case spoils one condition of a cut and then puts it back.
  const char* cases[] = {"nothing hitched", "off the field", "head idle", "crop still growing"};
  for (int i = 0; i < 4; ++i) {
    switch (i) {
      case 0: vehicle->connectBack = false; break;
      case 1: vehicle->OnTriggerExit(*field); break;
      case 2: head->farming = false; break;
      case 3: SetFieldState(owned, false, Farmstatus::Plantsgrow); break;
    }
    Collider& plant = Plant("Wheat", 1);
    vehicle->OnTriggerEnter(plant);
    EXPECT_TRUE(plant.sceneObject().activeSelf()) << cases[i];
    EXPECT_EQ(vehicle->CombineHarvestStatus, 0) << cases[i];
    // All four conditions are put back whichever was spoilt. Entering the field again is what
    // restores canFarming after the exit in case 1.
    vehicle->connectBack = true;
    vehicle->OnTriggerEnter(*field);
    head->farming = true;
    SetFieldState(owned, false, Farmstatus::Harvest);
  }
}

TEST_F(Harvesting, AFullTankCutsNothingAndMovesTheTutorialFromFourOnly) {
  vehicle->CombineHarvestStatus = 100;
  // One step too early: a full tank must leave both the step and card 5 alone.
  Statics().currentTutorial = 3;
  Collider& first = Plant("Wheat", 1);
  vehicle->OnTriggerEnter(first);
  EXPECT_TRUE(first.sceneObject().activeSelf());
  EXPECT_EQ(Statics().currentTutorial, 3);
  EXPECT_FALSE(hub->UITutorials[5]->activeSelf());

  Statics().currentTutorial = 4;
  // The first plant moves the tutorial from 4 to 5 and shows the card. The other two meet a
  // tutorial already at 5 and must not push it further.
  for (int i = 0; i < 3; ++i) {
    Collider& plant = Plant("Corn", 1);
    vehicle->OnTriggerEnter(plant);
    EXPECT_TRUE(plant.sceneObject().activeSelf());
  }
  EXPECT_EQ(Statics().currentTutorial, 5);
  EXPECT_TRUE(hub->UITutorials[5]->activeSelf());
  EXPECT_EQ(vehicle->CombineHarvestStatus, 100);
}

}  // namespace
}  // namespace furrow::test
