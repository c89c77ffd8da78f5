#pragma once
// Back-and-forth passes over a rectangular field. The passes run along the field's long side,
// one per row of its ground grid (a digger works the grid cell under one point, so a pass
// through the middle of a row works the whole row). Consecutive passes lie far enough apart
// for a forward U-turn on the headland at the vehicle's turning radius: the rows are taken in
// strides (0, 4, 8, ..., then 1, 5, 9, ...) when the rows are narrower than the turn. (A field
// with fewer than three strides of rows gets some turns one row tighter.)
#include <vector>

#include "autopilot/ground_pose.h"

namespace furrow {

struct FieldRectangle {
  Vector2 centre;
  Vector2 along{1, 0};  // unit, the direction of the long side
  float length = 0;     // along `along`, m
  float width = 0;      // across, m
  int rows = 1;         // grid rows across the width
};

struct FieldPass {
  int row = 0;
  Vector2 start, end;  // the pass's line, from edge to edge of the field (plus the overrun)
};

// The passes in working order: from the row nearest to `entry`, alternating in direction, with
// `overrun` metres beyond each edge of the field. `rowsWanted` (when not empty) limits the
// passes to those rows.
std::vector<FieldPass> PlanPasses(const FieldRectangle& field, float turnRadius, Vector2 entry, float overrun,
                                  const std::vector<int>& rowsWanted = {});

// The row order: consecutive rows at least `stride` apart where the field has room for it.
std::vector<int> StridedRows(const std::vector<int>& rows, int stride);

}  // namespace furrow
