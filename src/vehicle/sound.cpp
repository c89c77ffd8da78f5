/*
 * Eases the engine source's pitch towards a target computed from rpm, jitter and time scale, and
 * sets its volume directly. The smoothing starts from the pitch read back from the audio source,
 * so that source carries the state from one step to the next. The turbine's whistle follows its
 * own spin without smoothing.
 */
#include "vehicle/sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

constexpr float kPitchSpan = 1.5f;   // pitch added from idle to the rev limit
constexpr float kJitter = 0.1f;      // a little random wobble keeps the loop from sounding static
constexpr float kMaxPitch = 10.0f;
constexpr float kSlowTimeScale = 0.9f;
constexpr float kSlowBlendRate = 15.0f;
constexpr float kRiseRate = 8.0f;    // the pitch climbs faster than it falls
constexpr float kFallRate = 5.0f;

}  // namespace

Sound::Target Sound::PitchTarget(float rpm, float minRpm, float maxRpm, float jitter, float oldPitch, float timeScale,
                                 float stepTime) {
  Target t;
  // With an idle of 1000 and a limit of 6000, 3500 rpm gives 1 + 2500 / 6000 * 1.5 = 1.625 before
  // jitter.
  t.pitch = std::min(1.0f + (rpm - minRpm) / maxRpm * kPitchSpan + jitter, kMaxPitch);
  float rate;
  if (timeScale < kSlowTimeScale) {
    t.pitch *= timeScale;
    rate = kSlowBlendRate;
  } else {
    rate = oldPitch < t.pitch ? kRiseRate : kFallRate;
  }
  // A 0.02 s step covers 0.16 of the gap when rising and 0.1 when falling; the clamp keeps a long
  // step from overshooting the target.
  t.blend = math::Clamp(stepTime * rate, 0.0f, 1.0f);
  return t;
}

float Sound::Volume(float rpm, float minRpm, float maxRpm, float throttle) {
  // The throttle counts by size, so reversing is as loud as driving forwards.
  return 0.3f + std::fabs(throttle) * 0.1f + (rpm - minRpm) / maxRpm * 0.2f;
}

void Sound::Main(CarController& controller) {
  const Engine& engine = controller.engine;
  if (AudioSource* source = engine.sound.get()) {
    oldPitch = source->pitch;
    const float jitter = controller.world().random().Range(-kJitter, kJitter);
    const Target t = PitchTarget(engine.currentRpm, engine.minRpm, engine.maxRpm, jitter, oldPitch,
                                 controller.world().clock().timeScale, controller.StepTime());
    targetPitch = t.pitch;
    source->pitch = oldPitch + (targetPitch - oldPitch) * t.blend;
    targetVolume = Volume(engine.currentRpm, engine.minRpm, engine.maxRpm, controller.inputs.yAxis);
    source->volume = targetVolume;
  }
  if (engine.hasTurbine) {
    if (AudioSource* whistle = engine.turbine.sound.get()) {
      // A turbine without a limit counts as standing still, which avoids dividing by zero.
      const float q = engine.turbine.maxRpm > 0 ? engine.turbine.rpm / engine.turbine.maxRpm : 0.0f;
      whistle->volume = q * 0.1f;
      whistle->pitch = 0.1f + q * 0.5f;
    }
  }
}

void Sound::Declare(Declaration<Sound>&) {}

}  // namespace furrow
