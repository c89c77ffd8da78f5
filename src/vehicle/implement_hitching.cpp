// The vehicle's collision handler: hitching an implement it drives into, and the device's buzz
// on a hard knock. Only the player's vehicle does either.
#include "vehicle/implement_hitching.h"

#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/play_state.h"
#include "play/store_keys.h"
#include "vehicle/camera_focus.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"

namespace furrow {

namespace {

// Hitching the plow at the tutorial's first step shows the next card.
constexpr int kTutorialPlowStep = 0;

bool Accepts(FarmingVehcile vehicle, FarmingComponentMode mode) {
  using M = FarmingComponentMode;
  switch (vehicle) {
    case FarmingVehcile::Car: return mode == M::Trailer;
    case FarmingVehcile::Tractor: return mode == M::Plow || mode == M::Seeder || mode == M::Trailer;
    case FarmingVehcile::Combine: return mode == M::HarvestWheat || mode == M::HarvestCorn;
  }
  return false;
}

// The settings store's "VibrationActive" is 0 (the default) while vibration is on.
bool VibrationOn(const World& world) {
  const SettingsStore* store = world.Service<SettingsStore>();
  return !store || store->GetInt("VibrationActive") == 0;
}

}  // namespace

FarmingComponentMode ImplementModeOfTag(std::string_view tag) {
  using M = FarmingComponentMode;
  static constexpr struct {
    std::string_view tag;
    FarmingComponentMode mode;
  } kModes[] = {{"Plow", M::Plow},
                {"Seeder", M::Seeder},
                {"HarvestWheat", M::HarvestWheat},
                {"HarvestCorn", M::HarvestCorn},
                {"Trailer", M::Trailer}};
  for (const auto& m : kModes)
    if (m.tag == tag) return m.mode;
  return M::Empty;
}

FarmingComponentMode HitchMode(FarmingVehcile vehicle, std::string_view tag) {
  const FarmingComponentMode mode = ImplementModeOfTag(tag);
  return Accepts(vehicle, mode) ? mode : FarmingComponentMode::Empty;
}

void CarController::OnCollisionEnter(const Collision& collision) {
  if (inputs.vehicleMode != VehicleMode::Player) return;
  Transform* hit = collision.transform.get();
  const Collider* hitCollider = collision.collider.get();

  // One implement at a time: while one is hitched, knocks into others only buzz.
  if (!connectBack && hit && hitCollider) {
    const FarmingComponentMode mode = HitchMode(farmingVehcile, hitCollider->sceneObject().tag);
    if (mode != FarmingComponentMode::Empty) {
      farmingComponentMode = mode;
      PlayState* hub = PlayState::manager.in(world());
      if (mode == FarmingComponentMode::Plow) {
        HubStatics& statics = PlayState::Statics(world());
        if (statics.currentTutorial == kTutorialPlowStep) {
          if (hub) hub->ShowTutorial(kTutorialPlowStep + 1);
          statics.currentTutorial += 1;
        }
      } else if (mode == FarmingComponentMode::Seeder && hub) {
        // The player chooses what to sow each time a seeder is hitched.
        if (SceneObject* info = hub->gamePanels.infoPanel.get()) info->SetActive(true);
        if (SceneObject* chooser = hub->UISeedType.get()) chooser->SetActive(true);
      }
      AttachImplement(*this, *hit, mode);
    }
  }

  // Knocks against the vehicle's own implement never buzz. Vehicles share a group object in
  // the map, so "its own" is what rides under this controller, not what shares its root.
  const float knock = collision.relativeVelocity.Length();
  if (knock > kVibrationSpeed && hit && hit->sceneObject().GetComponentInParent<CarController>() != this) {
    if (VibrationOn(world()))
      if (Device* device = world().Service<Device>()) device->Vibrate();
    // The camera following this vehicle jolts with it.
    if (const Camera* camera = Camera::main(world()))
      if (CameraFocus* focus = camera->sceneObject().GetComponent<CameraFocus>();
          focus && focus->FocusTarget() && focus->FocusTarget()->sceneObject().GetComponentInParent<CarController>() == this)
        focus->Knock(knock);
  }
}

}  // namespace furrow
