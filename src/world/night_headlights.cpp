/*
 * Goes from the car on the same object to its front light, and switches the whole object carrying
 * that light.
 */
#include "world/night_headlights.h"

#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "vehicle/car_controller.h"
#include "world/day_night_controller.h"

namespace furrow {

void NightHeadlights::Update() {
  const CarController* car = sceneObject().GetComponent<CarController>();
  const Light* headlight = car ? car->lights.frontLight.get() : nullptr;
  if (!headlight) return;
  SceneObject& lamp = headlight->sceneObject();
  const bool on = DayNightController::LightsOn(world());
  // Compares the lamp's own switch, so SetActive runs only on a change.
  if (lamp.activeSelf() != on) lamp.SetActive(on);
}

}  // namespace furrow
