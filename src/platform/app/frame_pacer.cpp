/*
 * Paces frames by keeping the time at which the next one may start and returning what is left
 * until then.
 */
#include "platform/app/frame_pacer.h"

namespace furrow {

FramePacer::Clock::duration FramePacer::WaitBefore(Clock::time_point now, int cap) {
  if (cap <= 0) {
    started_ = false;
    return Clock::duration::zero();
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
  if (!started_ || now >= next_) {
    // On time or late: this frame starts now.
    started_ = true;
    next_ = now + period;
    return Clock::duration::zero();
  }
  const Clock::duration wait = next_ - now;
  // With a cap of 50 and a start at 0 ms, a call at 15 waits 5 and sets 40 here.
  next_ += period;
  return wait;
}

}  // namespace furrow
