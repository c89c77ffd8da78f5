/*
 * Moves the turbo's speed part of the way towards its target in each step while the engine is
 * above the start rpm, and zeroes it otherwise.
 */
#include "vehicle/turbine.h"

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "vehicle/engine.h"

namespace furrow {

void Turbine::Main(const Engine& engine, float stepTime) {
  if (engine.currentRpm > startRpm) {
    // The clamp keeps a long step from overshooting: at a spin-up of 0.5, a 0.02 s step closes 1%
    // of the gap.
    const float t = math::Clamp01(stepTime * spinupSpeedMod);
    const float target = engine.currentRpm * (maxRpm / engine.maxRpm);
    rpm = rpm + (target - rpm) * t;
    if (rpm > maxRpm) rpm = maxRpm;
  } else {
    // Off boost the turbo stops at once: there is no spin-down to model.
    rpm = 0;
  }
}

void Turbine::Declare(Declaration<Turbine>& d) {
  d.Field("rpm", &Turbine::rpm)
      .Field("spinupSpeedMod", &Turbine::spinupSpeedMod)
      .Field("maxRpm", &Turbine::maxRpm)
      .Field("startRpm", &Turbine::startRpm)
      .Field("powerModifier", &Turbine::powerModifier)
      .Field("sound", &Turbine::sound);
}

}  // namespace furrow
