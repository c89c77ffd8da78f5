#pragma once
// The vehicle's exhaust: speed, colour and rate of the exhaust emitters, from the rpm. It only
// shapes presentation; nothing in the simulation reads it back.
//
// To be filled in by the engine-sound work: the record's fields and its step. Until then it
// holds nothing and its step does nothing; it already runs at its place in the controller's
// order.
#include "platform/scene/declaration.h"

namespace furrow {

class CarController;

struct Smoke {
  void Main(CarController& controller);

  static void Declare(Declaration<Smoke>& d);
};

}  // namespace furrow
