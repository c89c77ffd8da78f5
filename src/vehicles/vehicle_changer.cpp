/*
 * Each frame rebuilds the vehicle list, lets only the vehicle followed by the orbit camera run,
 * and turns a fresh click into a new camera target. The enabling loop runs before the click is
 * handled, so a newly picked vehicle starts on the next Update.
 */
#include "vehicles/vehicle_changer.h"

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"
#include "world/camera_default.h"

namespace furrow {

namespace {

constexpr int kRightButton = 1;
constexpr int kMiddleButton = 2;

}  // namespace

void VehicleChanger::Update() {
  World& w = world();
  vehicles.clear();
  for (SceneObject* v : w.FindAllWithTag("Vehicle")) vehicles.emplace_back(v);

  Camera* camera = Camera::main(w);
  CameraDefault* orbit = camera ? camera->sceneObject().GetComponent<CameraDefault>() : nullptr;
  const Input& input = w.input();
  const bool right = input.GetMouseButton(kRightButton), middle = input.GetMouseButton(kMiddleButton);
  // Pressing one button while the other is already held still counts as a click.
  const bool clicked = (right && !rightHeld_) || (middle && !middleHeld_);
  // Stored before the early returns; otherwise a button held while there is no orbit camera would
  // count as a fresh click when one appears.
  rightHeld_ = right;
  middleHeld_ = middle;
  if (!orbit) return;

  const Transform* followed = orbit->TargetLookAt.get();
  for (const Ref<SceneObject>& v : vehicles) {
    // With no target, followed is null and matches no vehicle, so every controller is disabled and
    // every sound muted.
    const bool chosen = &v->transform() == followed;
    if (CarController* car = v->GetComponent<CarController>()) car->SetEnabled(chosen);
    if (AudioSource* sound = v->GetComponent<AudioSource>()) sound->mute = !chosen;
  }

  if (!clicked) return;
  PhysicsWorld* physics = w.Service<PhysicsWorld>();
  if (!physics) return;
  // The camera is non-null here, because the orbit camera could only be found through it.
  const ViewRay ray = camera->ScreenPointToRay(input.mousePosition());
  if (physics->Raycast(ray.origin, ray.direction, hit) && hit.transform && hit.transform->sceneObject().CompareTag("Vehicle"))
    orbit->TargetLookAt = hit.transform;
}

void VehicleChanger::Declare(Declaration<VehicleChanger>& d) { d.Field("vehicles", &VehicleChanger::vehicles); }

}  // namespace furrow
