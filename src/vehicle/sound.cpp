#include "vehicle/sound.h"

namespace furrow {

void Sound::Main(CarController&) {}

void Sound::Declare(Declaration<Sound>&) {}

}  // namespace furrow
