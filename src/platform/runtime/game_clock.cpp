#include "platform/runtime/game_clock.h"

#include <algorithm>

namespace furrow {

int GameClock::BeginFrame(float real_dt) {
  real_dt = std::clamp(real_dt, 0.0f, kMaxFrameTime);
  const float scale = std::max(0.0f, timeScale);
  unscaledDeltaTime = real_dt;
  scaledFrameTime = real_dt * scale;
  unscaledTime += real_dt;
  time += scaledFrameTime;
  ++frameCount;
  if (scale == 0.0f) return 0;
  accumulator_ += scaledFrameTime;
  // Round the step count against a tiny epsilon so that, e.g., five 0.004 s frames give one
  // 0.02 s step instead of drifting by float error.
  const double step = fixedDeltaTime;
  int steps = static_cast<int>((accumulator_ + 1e-7) / step);
  const int max_steps = static_cast<int>(kMaxFrameTime * std::max(1.0f, scale) / fixedDeltaTime + 0.5f);
  steps = std::min(steps, std::max(1, max_steps));
  accumulator_ -= steps * step;
  if (accumulator_ < 0) accumulator_ = 0;
  // What a capped frame could not run is dropped, not carried: no spiral after a hitch.
  accumulator_ = std::min(accumulator_, step);
  return steps;
}

}  // namespace furrow
