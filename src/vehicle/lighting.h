#pragma once
// The vehicle's lights. Every physics step the two rear lights glow brighter while the gearbox
// is in reverse or the vehicle brakes. The headlights are switched by the driving HUD, not here.
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class CarController;
class Light;

struct Lighting {
  Ref<Light> rearLeft;
  Ref<Light> rearRight;
  Ref<Light> frontLight;

  void Main(CarController& controller);
  // The rear lights' intensity for a gear index (0 is reverse) and the brake flag.
  static float RearIntensity(int gear, bool braking);

  static void Declare(Declaration<Lighting>& d);
};

}  // namespace furrow
