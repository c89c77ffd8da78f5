#pragma once
// The engine: turns the gearbox's wheel-driven rpm into the engine's rpm, its torque (from a
// power table in steps of 1000 rpm) and its load. Runs right after the gearbox, so the gearbox
// always works with the torque of the step before.
#include <vector>

#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "vehicle/turbine.h"

namespace furrow {

class AudioSource;
class CarController;

struct Engine {
  float maxRpm = 4200;  // rev limit
  float currentRpm = 0; // minRpm..maxRpm after every step
  float minRpm = 700;   // idle
  float load = 0;       // 0..1: how hard the engine pulls for how little the vehicle gains
  bool hasTurbine = false;
  Ref<AudioSource> sound;  // played and shaped by the engine sound
  Turbine turbine;
  // kW at 0, 1000, 2000, ... rpm. Needs floor(maxRpm / 1000) + 2 entries.
  std::vector<float> powerArray{0, 30, 60, 80, 95, 105, 100};

  // One engine step, with the step time of the game clock.
  void Main(CarController& controller);
  // One engine step of `stepTime` seconds.
  void Main(CarController& controller, float stepTime);

  // Power in kW for `rpm`: the entry at the thousand below plus the fraction of the engine's
  // own rpm above that thousand times the next entry. Entries past the end of the table read
  // as 0.
  float getPowerAtRpm(const std::vector<float>& table, float rpm) const;

  static void Declare(Declaration<Engine>& d);
};

}  // namespace furrow
