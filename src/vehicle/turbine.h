#pragma once
// The turbo: spins up towards a speed proportional to the engine's rpm and adds up to
// `powerModifier` of extra torque at its full speed.
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class AudioSource;
struct Engine;

struct Turbine {
  float rpm = 0;
  float spinupSpeedMod = 0.5f;  // each step closes step time × this of the gap to the target
  float maxRpm = 100000;        // reached with the engine at its rev limit
  float startRpm = 0;           // engine rpm above which the turbo spins at all
  float powerModifier = 0.3f;   // extra torque fraction at full turbo speed
  Ref<AudioSource> sound;       // the turbo's whistle, shaped by the engine sound

  // One turbo step; sees the engine rpm of the step before.
  void Main(const Engine& engine, float stepTime);

  static void Declare(Declaration<Turbine>& d);
};

}  // namespace furrow
