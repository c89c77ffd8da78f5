// The driving HUD: the on-screen controls as driver inputs, the gear toggle, the camera views,
// the upright reset, and the frame update that keeps the readouts and cameras with the driven
// vehicle.
#include "platform/audio/audio_source.h"
#include "platform/math/quaternion.h"
#include "platform/math/scalar.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/store/settings_store.h"
#include "play/camera_comfort.h"
#include "play/control_bindings.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/horn.h"
#include "vehicles/driving_hud_rules.h"
#include "vehicles/full_map_switch.h"
#include "vehicles/implement_buttons.h"
#include "vehicles/vehicle_gui.h"
#include "vehicles/work_progress.h"
#include "world/camera_default.h"

namespace furrow {

namespace {

// Where the gear lever's picture sits for drive and for reverse, and how fast it gets there.
constexpr Vector3 kLeverDrive{0, 15, 0};
constexpr Vector3 kLeverReverse{0, -15, 0};
constexpr float kLeverRate = 10;
// How fast the camera turns into a fixed view's direction.
constexpr float kViewTurnRate = 5;

// Normalised linear interpolation along the shorter way round.
Quaternion Nlerp(Quaternion from, Quaternion to, float t) {
  // A long frame must land on the target, not beyond it: at a rate of 5, a frame of 0.2 s or more
  // already gives 1.
  t = math::Clamp01(t);
  // A quaternion and its negative are the same rotation. A negative dot product means the blend
  // would go the long way round, so the target's sign is flipped first.
  if (Quaternion::Dot(from, to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
  // Blending component by component shortens the quaternion, so it is normalised to be a rotation
  // again.
  return Quaternion{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                    from.w + (to.w - from.w) * t}
      .Normalized();
}

}  // namespace

// In reverse the pedal's amount changes sign, so 1 arrives as -1. The sign is fixed at the time of
// the call: a gear change does not alter an amount already stored until the pedal reports again.
void VehicleGUI::CarAccelForward(float amount) {
  if (CarController* car = carScript.get()) car->inputs.accelFwd = GearMode == 1 ? amount : -amount;
}

void VehicleGUI::CarAccelBack(float amount) {
  if (CarController* car = carScript.get()) car->inputs.accelBack = amount;
}

void VehicleGUI::CarSteer(float amount) {
  if (CarController* car = carScript.get()) car->inputs.steerAmount = amount;
}

void VehicleGUI::CarHandBrake(bool HBrakeing) {
  if (CarController* car = carScript.get()) car->inputs.braking = HBrakeing;
}

// GearValue alternates between 0 and 1, and GearMode follows as 1 for drive and -1 for reverse.
// From 0 the first call gives 1, reverse with the beep; the next gives 2, which wraps to 0, drive
// with the beep stopped.
void VehicleGUI::SwitchGear() {
  GearValue += 1;
  if (GearValue == 2) GearValue = 0;
  AudioSource* beep = ReverseBeep.get();
  if (GearValue == 1) {
    GearMode = -1;
    if (beep && !beep->isPlaying()) beep->Play();
  } else if (GearValue == 0) {
    GearMode = 1;
    if (beep) beep->Stop();
  }
}

// Only notes the button's state; SoundHorn combines it with the horn key on every frame.
void VehicleGUI::CarHorn(bool pressed) { hornButton_ = pressed; }

void VehicleGUI::CameraSwitch() { Switch = hud::NextCameraView(Switch, static_cast<int>(cameraSwitchView.size())); }

// Does nothing until the cool-down has reached exactly 0, a test that holds because Update moves
// the timer towards 0 and stops there. The cool-down starts even when there is no body to set
// upright.
void VehicleGUI::RestCar() {
  if (restTime != 0) return;
  if (RigidBody* body = myBody.get()) {
    body->AddForce(Vector3::Up() * kResetPush, ForceMode::Force);
    // Upright, facing the way the camera looks.
    body->MoveRotation(Quaternion::Euler(0, transform().eulerAngles().y, 0));
  }
  restTime = kResetCoolDown;
}

// Keys and horn come before the check for a driven vehicle, so the player can still switch
// vehicles with none driven, and the horn of a vehicle just left is released. The controller is
// refreshed next because the steps after it read it, and the view key is read before the view is
// shown, so a change takes effect in the same frame.
void VehicleGUI::Update() {
  ReadHudKeys();
  SoundHorn();
  const Transform* driven = target.get();
  if (!driven) return;
  World& w = world();
  const float dt = w.clock().deltaTime();
  const Input& input = w.input();

  // Looked up anew each frame, since the target may have changed; it is empty when the driven
  // object has no controller.
  carScript = driven->sceneObject().GetComponent<CarController>();
  CarController* car = carScript.get();
  PlayState::Statics(w).CurrentFarmingPercent = car ? WorkProgress(ReadWork(*car)) : 0;
  if (car) ShowImplementButtons(*this, *car);
  FollowWithMiniMap();
  MoveGearLever(dt);
  if (Text* speed = CarSpeed.get(); speed && car) speed->text = hud::SpeedText(car->speed);
  if (input.GetActionDown(actions::kUprightReset)) RestCar();
  if (input.GetActionDown(actions::kReloadMap)) w.scenes().LoadScene(w.scenes().activeSceneName());
  if (restTime != 0) restTime = math::MoveTowards(restTime, 0, dt);
  if (Camera* camera = sceneObject().GetComponent<Camera>(); camera && car) {
    const CameraComfort comfort = ReadCameraComfort(w.Service<SettingsStore>());
    camera->fieldOfView = hud::FieldOfView(car->speed, comfort.fieldOfView, comfort.shake);
  }
  if (input.GetActionDown(actions::kCameraView)) CameraSwitch();
  ShowCameraView(dt);
}

// Reads the target unchecked, so it may run only after Update has found one. Only the heading is
// copied, which keeps the map level when the vehicle pitches or rolls.
void VehicleGUI::FollowWithMiniMap() {
  Transform* rig = MiniMap.MiniMapCamera.get();
  if (!rig) return;
  const Vector3 at = target->position();
  rig->SetPosition({at.x, kMiniMapHeight, at.z});
  rig->SetRotation(Quaternion::Euler(0, target->eulerAngles().y, 0));
}

void VehicleGUI::MoveGearLever(float dt) {
  Image* lever = GearHandle.get();
  if (!lever) return;
  Transform& t = lever->transform();
  // Each frame covers a share of the remaining way, so the lever slows as it arrives: a 0.02 s
  // frame closes 20% of it.
  t.SetLocalPosition(Vector3::Lerp(t.localPosition(), GearMode == 1 ? kLeverDrive : kLeverReverse, dt * kLeverRate));
}

void VehicleGUI::ShowCameraView(float dt) {
  CameraDefault* orbit = OrbitCamera();
  // A view the vehicle does not have (a value from a scene or a saved game) is the orbit view.
  Switch = hud::CameraViewInRange(Switch, static_cast<int>(cameraSwitchView.size()));
  // View 0 is the orbit camera; view n above it is slot n - 1 of cameraSwitchView.
  if (Switch == 0) {
    if (orbit) orbit->SetEnabled(true);
    return;
  }
  CarController* car = carScript.get();
  // The orbit camera waits at the vehicle, to swoop back from there when the player returns.
  if (orbit && car && car->cameraBait) orbit->position = car->cameraBait->position();
  // The vehicle's trigger-enter handler ignores a vehicle that is not in player mode, so the mode
  // is set again on every frame in a fixed view.
  if (car) car->inputs.vehicleMode = VehicleMode::Player;
  if (orbit) orbit->SetEnabled(false);
  const Transform* view = cameraSwitchView[static_cast<size_t>(Switch - 1)].get();
  if (!view) return;
  // The position jumps to the view at once so the camera keeps up with the moving vehicle; only
  // the turn is eased, by a tenth of the way in a 0.02 s frame.
  transform().SetPosition(view->position());
  transform().SetRotation(Nlerp(transform().rotation(), view->rotation(), dt * kViewTurnRate));
}

void VehicleGUI::ReadHudKeys() {
  Input& input = world().input();
  UseGameActions(input);
  if (input.GetActionDown(actions::kSwitchVehicle)) ChangeVehicle();
  if (input.GetActionDown(actions::kHeadlights)) ToggleHeadlights();
  if (input.GetActionDown(actions::kGear)) SwitchGear();
  if (input.GetActionDown(actions::kFullMap)) ToggleFullMap();
  // The implement's buttons, as a tap on whichever of them is on screen.
  if (input.GetActionDown(actions::kWork) && !PressShown(activeVCButton)) PressShown(InactiveVCButton);
  if (input.GetActionDown(actions::kDetach)) PressShown(ButtonConnectedVehicle);
}

// Returns true only when a click was delivered. The work key relies on this to try the second
// button only if the first took no click; otherwise one key press could switch the work off and
// straight on again.
bool VehicleGUI::PressShown(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  if (!o || !o->activeInHierarchy()) return false;
  Button* button = o->GetComponent<Button>();
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
  button->Click();
  return true;
}

// Remembers the horn held in the last frame, so that after a change of vehicle, or with none
// driven, the old one is let go and does not sound on.
void VehicleGUI::SoundHorn() {
  const Transform* driven = target.get();
  Horn* horn = driven ? driven->sceneObject().GetComponent<Horn>() : nullptr;
  if (Horn* before = honking_.get(); before && before != horn) before->Hold(false);
  if (horn) horn->Hold(hornButton_ || world().input().GetAction(actions::kHorn));
  honking_ = horn;
}

void VehicleGUI::ToggleFullMap() {
  // The cast gives null both when there is no hub and when the hub has no full map, and the key
  // then does nothing.
  auto* map = dynamic_cast<FullMapSwitch*>(PlayState::manager.in(world()));
  if (map) map->ShowMap(!map->FullMapShown());
}

}  // namespace furrow
