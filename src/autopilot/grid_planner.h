#pragma once
// A way around obstacles: A* over a square grid of the ground, eight neighbours per cell, then
// shortened to the fewest straight legs that stay clear. What is blocked comes from a callback
// (the autopilot asks the physics world whether a vehicle-sized sphere there touches
// anything), so the search itself is plain and testable.
#include <functional>
#include <vector>

#include "platform/math/vector.h"

namespace furrow {

struct GridSearch {
  Vector2 min, max;       // the ground rectangle searched
  float cell = 1;         // m
  size_t maxCells = 250000;  // a larger area is searched on a coarser grid
  float endClearance = 0;    // m around the start and the goal that count as clear
};

// True where the vehicle cannot be.
using Blocked = std::function<bool(Vector2)>;

// The corners of a clear way from `from` to `to` (both included), or nothing when there is
// none inside the rectangle. The start and the goal themselves, and what lies within
// `endClearance` of them, may touch an obstacle (a vehicle at an implement it is about to
// hitch): only the way between them must be clear.
std::vector<Vector2> PlanAround(Vector2 from, Vector2 to, const GridSearch& search, const Blocked& blocked);

// Whether the straight line from `a` to `b` stays clear (checked every `step` metres).
bool ClearLine(Vector2 a, Vector2 b, float step, const Blocked& blocked);

}  // namespace furrow
