#include "vehicle/lighting.h"

namespace furrow {

void Lighting::Main(CarController&) {}

void Lighting::Declare(Declaration<Lighting>&) {}

}  // namespace furrow
