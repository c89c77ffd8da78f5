#pragma once
// The shortest forward path between two poses for a vehicle that turns no tighter than a given
// radius: full turns and straight lines only (left-straight-left, right-straight-right, the two
// mixed ones, and the two made of three turns). The autopilot plans headland turns, approaches
// and parking with it.
#include "autopilot/ground_path.h"

namespace furrow {

// The path sampled every `step` metres (the last point is `to` itself). Empty only for a
// radius that is not positive.
GroundPath DubinsPath(const GroundPose& from, const GroundPose& to, float radius, float step = 0.5f);

}  // namespace furrow
