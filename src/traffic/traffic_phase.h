#pragma once
// A traffic-light junction's phases on plain numbers: one signal group at a time has green for
// the phase length, groups 1, 2 and (when it has nodes) 3 in turn.
namespace furrow {

struct TrafficPhase {
  int number = 1;   // the group that has green
  float timer = 0;  // seconds left in the phase
};

// One frame of `frameTime` seconds: the timer runs down and stops at 0; at 0 the next group gets
// green and the timer starts again at `phaseTime` (the overshoot is not carried over).
void AdvanceTrafficPhase(TrafficPhase& phase, float phaseTime, float frameTime, bool hasGroup3);

// Whether the nodes of signal `group` show red.
inline bool GroupShowsRed(int group, int greenGroup, bool junctionStop) { return greenGroup != group || junctionStop; }

}  // namespace furrow
