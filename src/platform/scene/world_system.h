#pragma once
// A service that takes part in the frame: the UI handles pointers once the input has settled,
// and physics steps the simulation (and delivers its contact events) after the components'
// physics-step updates. Presentation (drawing, audio) is
// not a world system: the app runs it after the frame, on the settled state.

namespace furrow {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Once per frame, as soon as the frame's input has settled and before any update: the UI
  // lays itself out and turns touches into pointer events here, so a tap reaches its button
  // in the same frame the finger comes down.
  virtual void FrameStart() {}
  // One fixed step of `dt` seconds, after every component's FixedUpdate of that step.
  virtual void PhysicsStep(float /*dt*/) {}
  // After the end-of-frame destruction: a chance to drop what refers to destroyed objects.
  virtual void AfterFlush() {}
};

}  // namespace furrow
