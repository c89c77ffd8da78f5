#pragma once
// The vehicle's engine sound: the pitch and volume of the engine's and the turbo's audio sources,
// from the rpm, the throttle and the turbo. It only shapes presentation; nothing in the simulation
// reads it back.
//
// To be filled in by the engine-sound work: the record's fields and its step. Until then it
// holds nothing and its step does nothing; it already runs at its place in the controller's
// order.
#include "platform/scene/declaration.h"

namespace furrow {

class CarController;

struct Sound {
  void Main(CarController& controller);

  static void Declare(Declaration<Sound>& d);
};

}  // namespace furrow
