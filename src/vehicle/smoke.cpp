/*
 * Derives one set of smoke values from the engine speed and writes it to each exhaust emitter that
 * is present.
 */
#include "vehicle/smoke.h"

#include "platform/render/particle_system.h"
#include "platform/scene/scene_object.h"
#include "vehicle/car_controller.h"

namespace furrow {

Smoke::Puff Smoke::ForRpm(float rpm, float maxRpm) {
  const float p = maxRpm > 0 ? rpm / maxRpm : 0.0f;
  // The grey falls as the opacity rises: a stopped engine gives 0.6 at alpha 0.4, half the limit
  // about 0.43 at 0.57.
  const float c = 0.6f - p / 3.0f;
  return {4.0f * p + 1.0f, Color(c, c, c, 1.0f - c), 40.0f * p};
}

void Smoke::Main(CarController& controller) {
  const Puff puff = ForRpm(controller.engine.currentRpm, controller.engine.maxRpm);
  for (const Ref<ParticleSystem>& ref : exhausts) {
    ParticleSystem* emitter = ref.get();
    if (!emitter) continue;
    emitter->startSpeed = puff.startSpeed;
    emitter->startColor = puff.startColor;
    emitter->emissionRate = puff.emissionRate;
  }
}

void Smoke::Declare(Declaration<Smoke>& d) { d.Field("exhausts", &Smoke::exhausts); }

}  // namespace furrow
