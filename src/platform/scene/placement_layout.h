#pragma once
// Turns each placing form into the poses of its copies, in a fixed order: the same data always
// gives the same poses, on every run. Scattering draws from its own seeded random source, never
// from the world's, so adding props to a map changes no other random number of the game.
#include <vector>

#include "platform/scene/placement_forms.h"

namespace furrow {

// How many positions a line has room for (before side offsets and skipped positions).
size_t LineStations(const PlacementLine& line);
// The line's points without repeats on the ground plane (they give no direction).
std::vector<Vector3> LinePoints(const PlacementLine& line);

// Whether a ground point [x, z] lies in the area (even-odd rule for an outline; a rectangle
// includes its edges), and the smallest rectangle around the area.
bool AreaContains(const PlacementArea& area, Vector2 point);
void AreaBounds(const PlacementArea& area, Vector2& lower, Vector2& upper);

void AppendLinePoses(const PlacementLine& line, std::vector<PlacedPose>& out);
void AppendScatterPoses(const PlacementScatter& scatter, std::vector<PlacedPose>& out);
void AppendGridPoses(const PlacementGrid& grid, std::vector<PlacedPose>& out);

// How many copies each form makes (a scatter: at most its count).
size_t LineCopyCount(const PlacementLine& line);

}  // namespace furrow
