/*
 * Reads the world's night flag once per update and hands it to every listed light, skipping
 * references that resolve to nothing.
 */
#include "world/lights.h"

#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "world/day_night_controller.h"

namespace furrow {

void Lights::Update() {
  const bool on = DayNightController::LightsOn(world());
  for (const Ref<Light>& light : lights)
    if (Light* l = light.get()) l->SetEnabled(on);
}

void Lights::Declare(Declaration<Lights>& d) { d.Field("lights", &Lights::lights); }

}  // namespace furrow
