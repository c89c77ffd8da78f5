// The roster's switching and the headlight buttons that follow the driven vehicle.
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicles/driving_hud_rules.h"
#include "vehicles/vehicle_gui.h"
#include "world/camera_default.h"

namespace furrow {

namespace {

// The tutorial step at which changing vehicle moves the tutorial on (to the combine).
constexpr int kChangeVehicleStep = 3;

CarController* ControllerOf(const Ref<Transform>& vehicle) {
  const Transform* root = vehicle.get();
  return root ? root->sceneObject().GetComponent<CarController>() : nullptr;
}

SceneObject* HeadlightOf(const CarController* car) {
  const Light* light = car ? car->lights.frontLight.get() : nullptr;
  return light ? &light->sceneObject() : nullptr;
}

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

CameraDefault* VehicleGUI::OrbitCamera() const { return sceneObject().GetComponent<CameraDefault>(); }

void VehicleGUI::CurrentVehicle() { SwitchToCurrent(); }

void VehicleGUI::ChangeVehicle() {
  HubStatics& statics = PlayState::Statics(world());
  if (statics.currentTutorial == kChangeVehicleStep) {
    if (PlayState* hub = PlayState::manager.in(world())) hub->ShowTutorial(kChangeVehicleStep + 1);
    statics.currentTutorial += 1;
  }
  SwitchToCurrent();
}

void VehicleGUI::SwitchToCurrent() {
  const int count = static_cast<int>(vehciles.size());
  if (count == 0) return;
  // An index past the roster (one vehicle with the default index of 1, say) starts the cycle over.
  if (curVehicle < 0 || curVehicle >= count) curVehicle = 0;
  target = vehciles[static_cast<size_t>(curVehicle)];
  CarController* driven = ControllerOf(target);
  CameraDefault* orbit = OrbitCamera();

  for (const Ref<Transform>& v : vehciles) {
    CarController* car = ControllerOf(v);
    if (v && v.get() == target.get()) {
      // The camera starts its approach at the new vehicle.
      if (orbit && driven && driven->cameraBait) orbit->position = driven->cameraBait->position();
      if (car) car->inputs.vehicleMode = VehicleMode::Player;
      const SceneObject* headlight = HeadlightOf(driven);
      if (headlight && headlight->activeSelf()) TrunOnLights();
      else TrunOffLights();
    } else if (car) {
      car->inputs.vehicleMode = VehicleMode::Empty;
    }
  }

  curVehicle = curVehicle + 1 > count - 1 ? 0 : curVehicle + 1;
  if (orbit) orbit->TargetLookAt = driven ? driven->cameraBait : Ref<Transform>();
  carScript = driven;
  cameraSwitchView = driven ? driven->cameraSwitchView : std::vector<Ref<Transform>>{};
  myBody = target ? target->sceneObject().GetComponent<RigidBody>() : nullptr;
  // The gear and the camera view belong to the HUD and carry over, but only as far as the new
  // vehicle has fixed views.
  Switch = hud::CameraViewInRange(Switch, static_cast<int>(cameraSwitchView.size()));
}

void VehicleGUI::SetHeadlight(bool on) {
  if (SceneObject* headlight = HeadlightOf(ControllerOf(target))) headlight->SetActive(on);
}

void VehicleGUI::TrunOnLights() {
  Show(frontLightsOn, true);
  Show(frontLightsOff, false);
  SetHeadlight(true);
}

void VehicleGUI::TrunOffLights() {
  Show(frontLightsOn, false);
  Show(frontLightsOff, true);
  SetHeadlight(false);
}

void VehicleGUI::ToggleHeadlights() {
  // As the button on show would: the lights-on button turns them off, and the other way round.
  const SceneObject* shownOn = frontLightsOn.get();
  const SceneObject* headlight = HeadlightOf(ControllerOf(target));
  const bool on = shownOn ? shownOn->activeSelf() : headlight && headlight->activeSelf();
  if (on) TrunOffLights();
  else TrunOnLights();
}

}  // namespace furrow
