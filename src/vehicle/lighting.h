#pragma once
// The vehicle's lights: the rear lights (brighter in reverse and while braking) and the
// headlights. It only shapes presentation; nothing in the simulation reads it back.
//
// To be filled in by the engine-sound work: the record's fields and its step. Until then it
// holds nothing and its step does nothing; it already runs at its place in the controller's
// order.
#include "platform/scene/declaration.h"

namespace furrow {

class CarController;

struct Lighting {
  void Main(CarController& controller);

  static void Declare(Declaration<Lighting>& d);
};

}  // namespace furrow
