// The vehicle's trigger handlers: the trade zones open the hub's panels, a field registers as
// the one the vehicle works (or, locked, offers itself for sale), and a combine with a working
// head cuts the plants it drives into.
#include <string_view>

#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/field_zone.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

namespace {

// Meeting a plant with a full tank at this tutorial step shows the next card.
constexpr int kTutorialFullTankStep = 4;
constexpr int kFullTank = 100;

void Show(const Ref<SceneObject>& panel) {
  if (SceneObject* p = panel.get()) p->SetActive(true);
}

// The field on a "Farm" volume, or an empty Ref (a volume without one is ignored).
Ref<FarmGround> FieldOf(const SceneObject& zone) {
  if (!zone.CompareTag("Farm")) return {};
  Ref<FarmGround> field = FindNamed<FarmGround>(zone);
  return field.As<const FieldZone>() ? field : Ref<FarmGround>();
}

bool IsLocked(const Ref<FarmGround>& field) { return field.As<const FieldZone>()->ZoneLocked(); }

}  // namespace

void CarController::OnTriggerEnter(Collider& other) {
  if (inputs.vehicleMode != VehicleMode::Player) return;
  SceneObject& zone = other.sceneObject();
  World& w = world();
  if (PlayState* hub = PlayState::manager.in(w)) {
    const GamePanels& panels = hub->gamePanels;
    if (zone.CompareTag("WoodPlace")) Show(panels.takeWoodPanel);
    if (zone.CompareTag("Animals")) Show(panels.animalsPanel);
    if (zone.CompareTag("SellPlaceSing")) Show(panels.sellHarvestPanel);
    if (zone.CompareTag("RefillFuel")) Show(panels.refillFuelPanel);
  }
  if (Ref<FarmGround> field = FieldOf(zone)) {
    if (!IsLocked(field)) {
      canFarming = true;
      currentFarm = field;
    } else {
      // The offer stays with the hub until another locked field is entered.
      PlayState::Statics(w).currentFarm = field;
      if (PlayState* hub = PlayState::manager.in(w)) Show(hub->gamePanels.buyFarmPanel);
    }
  }
  if (zone.CompareTag("Wheat") || zone.CompareTag("Corn")) HarvestPlant(zone);
}

void CarController::HarvestPlant(SceneObject& plant) {
  if (!connectBack || !canFarming) return;
  const Transform* implement = connectedVehicle.get();
  const VehicleComponent* head = implement ? implement->sceneObject().GetComponent<VehicleComponent>() : nullptr;
  if (!head || !head->farming) return;
  const FieldZone* field = currentFarm.As<const FieldZone>();
  if (!field || field->ZoneStatus() != Farmstatus::Harvest) return;
  // Only what lies ahead of the vehicle's origin is cut, whatever its collider touches.
  if (transform().InverseTransformPoint(plant.transform().position()).z <= 0) return;
  if (CombineHarvestStatus == kFullTank) {
    HubStatics& statics = PlayState::Statics(world());
    if (statics.currentTutorial == kTutorialFullTankStep) {
      if (PlayState* hub = PlayState::manager.in(world())) hub->ShowTutorial(kTutorialFullTankStep + 1);
      statics.currentTutorial += 1;
    }
    return;
  }
  plant.SetActive(false);
  CombineHarvestStatus = math::Clamp(CombineHarvestStatus + 1, 0, kFullTank);
}

void CarController::OnTriggerStay(Collider& other) {
  // Any vehicle, the player's or not, registers the unlocked field it stands in.
  Ref<FarmGround> field = FieldOf(other.sceneObject());
  if (!field || IsLocked(field)) return;
  canFarming = true;
  currentFarm = field;
}

void CarController::OnTriggerExit(Collider& other) {
  // The field stays the vehicle's current one; only the work button goes.
  if (FieldOf(other.sceneObject())) canFarming = false;
}

}  // namespace furrow
