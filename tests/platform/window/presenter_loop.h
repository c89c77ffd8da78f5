#pragma once
// Runs frames the way the app loop drives a presenter, and a component whose operation
// counts calls.
#include "platform/app/presenter.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow::test {

inline void RunFrames(Presenter& p, World& world, int frames, float dt = 1.0f / 60) {
  for (int i = 0; i < frames; ++i) {
    p.PumpEvents(world);
    world.RunFrame(dt);
    p.Present(world);
  }
}

class PressCounter : public Component {
 public:
  int presses = 0;
  void Press() { ++presses; }
  static void Declare(Declaration<PressCounter>& d) { d.Op("Press", &PressCounter::Press); }
};

}  // namespace furrow::test
