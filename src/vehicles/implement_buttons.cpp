/*
 * Decides which implement buttons are on screen and carries out their presses.
 * ShowImplementButtons derives the buttons from the vehicle's hitch and the implement's farming
 * flag, while the VehicleGUI operations act on the vehicle behind carScript. A start press first
 * passes the field's stage, its crops and the implement mode through StartWorkRefusal; a refusal
 * leaves the implement untouched and raises a warning card instead.
 */
#include "vehicles/implement_buttons.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/field_zone.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/vehicle_component.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace {

void Show(const Ref<SceneObject>& button, bool on) {
  if (SceneObject* b = button.get()) b->SetActive(on);
}

VehicleComponent* ImplementOf(const CarController& vehicle) {
  // Null both when nothing is hitched and when the hitched object has no VehicleComponent; the
  // callers check for null and treat the two cases alike.
  const Transform* implement = vehicle.connectedVehicle.get();
  return implement ? implement->sceneObject().GetComponent<VehicleComponent>() : nullptr;
}

// The picture the work buttons show for an implement; nullptr keeps the one they have.
const SpritePtr* PictureOf(const VehicleGUI& hud, FarmingComponentMode mode) {
  // Both harvest heads share one picture. A mode without a picture yields nullptr, so the caller
  // leaves the sprites as they are.
  switch (mode) {
    case FarmingComponentMode::Plow: return &hud.plow;
    case FarmingComponentMode::Seeder: return &hud.seeder;
    case FarmingComponentMode::HarvestWheat:
    case FarmingComponentMode::HarvestCorn: return &hud.harvest;
    default: return nullptr;
  }
}

}  // namespace

std::optional<int> StartWorkRefusal(Farmstatus stage, FieldCrops crops, FarmingComponentMode implement) {
  using M = FarmingComponentMode;
  // The returned number is also the index of the card in the hub's UIWarnings, so the two must
  // keep the same order. A plow on a Seedable field, for example, returns 1.
  switch (stage) {
    case Farmstatus::Plowable:
      if (implement != M::Plow) return 0;
      break;
    case Farmstatus::Seedable:
      if (implement != M::Seeder) return 1;
      break;
    case Farmstatus::Plantsgrow: return 2;
    case Farmstatus::Harvest:
      // Each sown crop is checked on its own: wheat with the corn head returns 3, and with both
      // flags set no implement passes.
      if ((crops.wheat && implement != M::HarvestWheat) || (crops.corn && implement != M::HarvestCorn)) return 3;
      break;
  }
  return std::nullopt;
}

void ShowImplementButtons(VehicleGUI& hud, const CarController& vehicle) {
  if (!vehicle.connectBack) {
    Show(hud.ButtonConnectedVehicle, false);
    Show(hud.InactiveVCButton, false);
    Show(hud.activeVCButton, false);
    return;
  }
  if (const SpritePtr* picture = PictureOf(hud, vehicle.farmingComponentMode)) {
    if (Image* image = hud.DButtonActive.get()) image->sprite = *picture;
    if (Image* image = hud.DButtonInActive.get()) image->sprite = *picture;
  }
  const VehicleComponent* implement = ImplementOf(vehicle);
  // An implement without a VehicleComponent counts as idle, so it can still be detached.
  if (implement && implement->farming) {
    // A working implement is stopped before it can be let go.
    Show(hud.ButtonConnectedVehicle, false);
    Show(hud.InactiveVCButton, false);
    Show(hud.activeVCButton, true);
  } else {
    Show(hud.InactiveVCButton, vehicle.canFarming);
    Show(hud.ButtonConnectedVehicle, true);
    Show(hud.activeVCButton, false);
  }
}

void VehicleGUI::ActiveVehicleComponent() {
  CarController* car = carScript.get();
  if (!car) return;
  const Ref<FarmGround>& field = car->currentFarm;
  const FieldZone* zone = field.As<const FieldZone>();
  if (!zone) return;  // the button shows only on a field
  // The mode comes from the car, not from the implement object, so the check works before the
  // implement is looked up.
  if (std::optional<int> warning = StartWorkRefusal(zone->ZoneStatus(), FieldCropsOf(*field), car->farmingComponentMode)) {
    if (PlayState* hub = PlayState::manager.in(world())) {
      Show(hub->gamePanels.warningPanel, true);
      // The size check covers a hub whose list holds fewer cards than the rule can name; the
      // warning panel then opens without a card.
      if (static_cast<size_t>(*warning) < hub->UIWarnings.size()) Show(hub->UIWarnings[static_cast<size_t>(*warning)], true);
    }
    return;
  }
  if (VehicleComponent* implement = ImplementOf(*car)) implement->SwitchWorkOn();
  // The buttons change with the press itself; ShowImplementButtons later sets them from the
  // implement's farming flag.
  Show(ButtonConnectedVehicle, false);
  Show(activeVCButton, true);
  Show(InactiveVCButton, false);
}

void VehicleGUI::InactiveVehicleComponent() {
  CarController* car = carScript.get();
  if (!car) return;
  if (VehicleComponent* implement = ImplementOf(*car)) implement->SwitchWorkOff();
  // The detach button is not touched here; ShowImplementButtons brings it back once it finds the
  // implement idle.
  Show(activeVCButton, false);
  Show(InactiveVCButton, true);
}

void VehicleGUI::DisconnectVehicle() {
  // No button changes here: ShowImplementButtons hides all three when it finds connectBack false.
  if (CarController* car = carScript.get()) DetachImplement(*car);
}

}  // namespace furrow
