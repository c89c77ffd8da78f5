/*
 * Steps a junction's phase from timer and group number alone, without touching the scene.
 */
#include "traffic/traffic_phase.h"

#include "platform/math/scalar.h"

namespace furrow {

void AdvanceTrafficPhase(TrafficPhase& phase, float phaseTime, float frameTime, bool hasGroup3) {
  phase.timer = math::MoveTowards(phase.timer, 0, frameTime);
  if (phase.timer != 0) return;
  phase.number += 1;
  // Without group 3, the step from 2 to 3 wraps to 1.
  if (phase.number >= 3 && !hasGroup3) phase.number = 1;
  if (phase.number >= 4) phase.number = 1;
  phase.timer = phaseTime;
}

}  // namespace furrow
