#include "vehicle/smoke.h"

namespace furrow {

void Smoke::Main(CarController&) {}

void Smoke::Declare(Declaration<Smoke>&) {}

}  // namespace furrow
