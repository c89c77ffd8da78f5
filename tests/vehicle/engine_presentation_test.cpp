// The three presentation models of the vehicle step: engine and turbo sound, rear lights and
// exhaust smoke. Rules as tables on plain numbers, then the missing-part cases in a world.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

TEST(EngineSound, PitchTargetAndBlendFollowRpmDirectionAndTimeScale) {
  struct Case {
    const char* name;
    float rpm, jitter, oldPitch, timeScale;
    float pitch, blend;
  } cases[] = {
      {"idle, settled: falling rate", 700, 0, 1.0f, 1, 1.0f, 0.1f},
      {"limit, rising rate", 4200, 0, 1.0f, 1, 2.25f, 0.16f},
      {"limit from above: falling rate", 4200, 0, 3.0f, 1, 2.25f, 0.1f},
      {"jitter adds to the target", 700, 0.1f, 1.0f, 1, 1.1f, 0.16f},
      {"half time scale: halved, quick blend", 4200, 0, 1.0f, 0.5f, 1.125f, 0.3f},
      {"paused: target 0", 4200, 0, 1.0f, 0, 0.0f, 0.3f},
      {"far past the limit: capped at 10", 40000, 0, 1.0f, 1, 10.0f, 0.16f},
  };
  for (const Case& c : cases) {
    const Sound::Target t = Sound::PitchTarget(c.rpm, 700, 4200, c.jitter, c.oldPitch, c.timeScale, 0.02f);
    EXPECT_NEAR(t.pitch, c.pitch, 1e-5f) << c.name;
    EXPECT_NEAR(t.blend, c.blend, 1e-6f) << c.name;
  }
  EXPECT_FLOAT_EQ(Sound::Volume(700, 700, 4200, 0), 0.3f);
  EXPECT_NEAR(Sound::Volume(4200, 700, 4200, -1), 0.3f + 0.1f + 3500.0f / 4200 * 0.2f, 1e-6f);
}

TEST(RearLights, BrighterInReverseOrWhileBraking) {
  struct Case {
    int gear;
    bool braking;
    float intensity;
  } cases[] = {{0, false, 8}, {0, true, 8}, {2, true, 8}, {2, false, 4}, {1, false, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(Lighting::RearIntensity(c.gear, c.braking), c.intensity) << c.gear << " " << c.braking;
}

TEST(ExhaustSmoke, DarkerDenserAndFasterWithRpm) {
  const Smoke::Puff idle = Smoke::ForRpm(700, 4200);
  EXPECT_NEAR(idle.startSpeed, 4.0f / 6 + 1, 1e-5f);
  EXPECT_NEAR(idle.startColor.r, 0.6f - 1.0f / 18, 1e-5f);
  EXPECT_NEAR(idle.startColor.a, 0.4f + 1.0f / 18, 1e-5f);
  EXPECT_NEAR(idle.emissionRate, 40.0f / 6, 1e-4f);
  const Smoke::Puff limit = Smoke::ForRpm(4200, 4200);
  EXPECT_FLOAT_EQ(limit.startSpeed, 5);
  EXPECT_NEAR(limit.startColor.g, 0.6f - 1.0f / 3, 1e-6f);
  EXPECT_FLOAT_EQ(limit.emissionRate, 40);
}

// A vehicle with parts missing: each model shapes what is there and leaves the rest.
TEST(VehiclePresentation, MissingSourcesLightsAndEmittersAreSkipped) {
  World world;
  SceneObject& vehicle = world.CreateObject("Tractor");
  CarController& car = vehicle.AddComponent<CarController>();
  car.engine.currentRpm = 4200;
  car.engine.hasTurbine = true;
  car.engine.turbine.rpm = car.engine.turbine.maxRpm / 2;
  AudioSource& whistle = world.CreateObject("Turbo", &vehicle.transform()).AddComponent<AudioSource>();
  car.engine.turbine.sound = Ref<AudioSource>(&whistle);  // no engine source
  car.sound.Main(car);
  EXPECT_FLOAT_EQ(whistle.volume, 0.05f);
  EXPECT_FLOAT_EQ(whistle.pitch, 0.35f);

  Light& left = world.CreateObject("RearLeft", &vehicle.transform()).AddComponent<Light>();
  left.intensity = 1;
  car.lights.rearLeft = Ref<Light>(&left);  // the right one missing
  car.brake = true;
  car.lights.Main(car);
  EXPECT_EQ(left.intensity, 1);

  ParticleSystem& pipe = world.CreateObject("Exhaust", &vehicle.transform()).AddComponent<ParticleSystem>();
  car.smoke.exhausts = {Ref<ParticleSystem>(), Ref<ParticleSystem>(&pipe)};
  car.smoke.Main(car);
  EXPECT_FLOAT_EQ(pipe.emissionRate, 40);
}

}  // namespace
}  // namespace furrow::test
