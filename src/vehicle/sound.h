#pragma once
// The vehicle's engine sound: every physics step it shapes the pitch and volume of the engine's
// audio source from the rpm and the throttle, and the turbo's whistle from the turbo's spin. It
// starts and stops nothing; the scene sets the sources playing.
#include "platform/scene/declaration.h"

namespace furrow {

class CarController;

struct Sound {
  void Main(CarController& controller);

  // The pitch to move towards this step and how far (0..1) to move: the engine's pitch target
  // runs from 1 at idle to 1 + 1.5 (1 - idle / limit) at the limit (2.25 for an idle of a sixth
  // of the limit), plus the jitter, and a game running slow (time scale below 0.9) lowers it and
  // moves faster towards it.
  struct Target {
    float pitch = 1;
    float blend = 0;
  };
  static Target PitchTarget(float rpm, float minRpm, float maxRpm, float jitter, float oldPitch, float timeScale,
                            float stepTime);
  static float Volume(float rpm, float minRpm, float maxRpm, float throttle);

  static void Declare(Declaration<Sound>& d);

 private:
  float oldPitch = 0;
  float targetPitch = 0;
  float targetVolume = 0;
};

}  // namespace furrow
