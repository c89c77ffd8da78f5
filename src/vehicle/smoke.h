#pragma once
// The vehicle's exhaust. Every physics step each exhaust emitter's smoke follows the rpm: at
// idle slow, light and thin, at the rev limit fast, dark and dense.
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class CarController;
class ParticleSystem;

struct Smoke {
  std::vector<Ref<ParticleSystem>> exhausts;  // one per pipe; empty slots are skipped

  struct Puff {
    float startSpeed = 0;
    Color startColor;
    float emissionRate = 0;
  };
  static Puff ForRpm(float rpm, float maxRpm);

  void Main(CarController& controller);

  static void Declare(Declaration<Smoke>& d);
};

}  // namespace furrow
