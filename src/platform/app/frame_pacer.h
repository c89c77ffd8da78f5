#pragma once
// Holds a window's frames to the player's frame cap: each frame starts no sooner than one
// period after the one before. A frame that ran late is not made up for by a burst of short
// ones; the next period counts from when the late frame really started.
#include <chrono>

namespace furrow {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How long to wait before the frame that may start at `now`, for at most `cap` frames a
  // second (0: no cap, no wait). Call once a frame, then wait that long.
  Clock::duration WaitBefore(Clock::time_point now, int cap);

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace furrow
