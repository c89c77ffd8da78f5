#include "vehicle/engine.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// Converts kW at an rpm into N·m: 60 000 / 2π.
constexpr float kPowerToTorque = 9549.0f;

float Entry(const std::vector<float>& table, int i) {
  return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

void Engine::Main(CarController& controller) { Main(controller, controller.StepTime()); }

void Engine::Main(CarController& controller, float stepTime) {
  Transmission& gearbox = controller.transmission;
  if (hasTurbine) turbine.Main(*this, stepTime);

  currentRpm = std::fabs(gearbox.toEngineRpm);
  if (currentRpm < minRpm) currentRpm = minRpm;
  if (currentRpm > maxRpm) currentRpm = maxRpm;

  const float power = getPowerAtRpm(powerArray, currentRpm);
  gearbox.fromEngineTorque = power * kPowerToTorque / (currentRpm + 1.0f);
  if (hasTurbine) gearbox.fromEngineTorque *= turbine.rpm / turbine.maxRpm * turbine.powerModifier + 1.0f;

  // The clutch is open while shifting: the engine drops to idle, but this step's torque was
  // already taken from the wheel-driven rpm.
  if (gearbox.isShifting) currentRpm = minRpm;

  // Load: how much less the vehicle gained than a free-revving engine would let it.
  const float x = 0.2f - (controller.speed - controller.previousSpeed) * (1.0f - currentRpm / maxRpm);
  load = math::Clamp01(5.0f * x) * controller.inputs.yAxis;
  if (load < 0) load = 0;  // braking or reversing never loads the engine

  // A held-back engine revs above the wheel-driven rpm (standing start, neutral); the bump is
  // recomputed each step, so it never builds up.
  if (x > 0 && controller.inputs.direction != 0)
    currentRpm += load * 2000.0f / (controller.speed * controller.speed + 2.0f);
  if (currentRpm > maxRpm) currentRpm = maxRpm;
}

float Engine::getPowerAtRpm(const std::vector<float>& table, float rpm) const {
  const int i = static_cast<int>(std::floor(rpm / 1000.0f));
  const float f = std::fmod(currentRpm, 1000.0f) / 1000.0f;
  return Entry(table, i) + f * Entry(table, i + 1);
}

void Engine::Declare(Declaration<Engine>& d) {
  d.Field("maxRpm", &Engine::maxRpm)
      .Field("currentRpm", &Engine::currentRpm)
      .Field("minRpm", &Engine::minRpm)
      .Field("load", &Engine::load)
      .Field("hasTurbine", &Engine::hasTurbine)
      .Field("sound", &Engine::sound)
      .Field("turbine", &Engine::turbine)
      .Field("powerArray", &Engine::powerArray);
}

}  // namespace furrow
