#pragma once
// The one game clock. Physics runs in fixed steps of `fixedDeltaTime` taken from the scaled
// frame time (so no step runs while `timeScale` is 0); everything else reads the frame times.

namespace furrow {

struct GameClock {
  static constexpr float kFixedDeltaTime = 0.02f;
  // A frame longer than this counts as this long: a hitch must not stall the game in
  // catch-up physics steps (and it bounds the steps per frame to kMaxFrameTime / step).
  static constexpr float kMaxFrameTime = 0.2f;

  float timeScale = 1.0f;
  float fixedDeltaTime = kFixedDeltaTime;

  // Frame times of the current frame; inside a physics step deltaTime() is the step.
  float scaledFrameTime = 0;    // unscaled × timeScale
  float unscaledDeltaTime = 0;  // real frame time (clamped)
  double time = 0;              // scaled game time since start
  double unscaledTime = 0;      // real time since start
  double fixedTime = 0;         // game time of the physics steps taken
  long frameCount = 0;
  bool inPhysicsStep = false;

  float deltaTime() const { return inPhysicsStep ? fixedDeltaTime : scaledFrameTime; }

  // Starts a frame of `real_dt` seconds; returns how many physics steps are due.
  int BeginFrame(float real_dt);

 private:
  double accumulator_ = 0;
};

}  // namespace furrow
