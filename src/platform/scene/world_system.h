#pragma once
// A service that takes part in the frame: physics steps the simulation (and delivers its
// contact events) after the components' physics-step updates. Presentation (drawing, audio) is
// not a world system: the app runs it after the frame, on the settled state.

namespace furrow {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // One fixed step of `dt` seconds, after every component's FixedUpdate of that step.
  virtual void PhysicsStep(float /*dt*/) {}
  // After the end-of-frame destruction: a chance to drop what refers to destroyed objects.
  virtual void AfterFlush() {}
};

}  // namespace furrow
