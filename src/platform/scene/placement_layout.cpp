/*
 * Computes the poses that lines, scatters and grids stand for, appending them to the caller's list
 * in a fixed order, which decides how copies are numbered. Lines are reduced to distinct ground
 * points, divided into evenly spaced stations and then walked segment by segment; LineCopyCount
 * predicts the result without building it, so both must agree on stations and skips. Scatters draw
 * seeded random points and keep those that pass the area, keep-out and spacing tests. In
 * ground-plane Vector2 values, y holds the z coordinate.
 */
#include "platform/scene/placement_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"

namespace furrow {

namespace {

// Points closer than this on the ground are one point of a line.
constexpr double kSamePoint = 1e-4;
// A scattered copy that finds no free spot in this many tries is left out, so a full area
// ends the scatter instead of looping.
constexpr int kScatterTries = 30;

// Height is ignored, so copies on a slope are spaced as seen from above.
double GroundDistance(Vector3 a, Vector3 b) {
  return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.z) - a.z);
}

// Distance along the line at each point.
std::vector<double> Distances(const std::vector<Vector3>& points) {
  // Running totals starting at 0: ground points (0,0), (3,4), (3,10) give 0, 5, 11.
  std::vector<double> at(points.size(), 0.0);
  for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + GroundDistance(points[i - 1], points[i]);
  return at;
}

// The cells of the minimum-spacing check: a copy only has to look at its own and the eight
// neighbouring cells, each as wide as the spacing.
class SpacingGrid {
 public:
  explicit SpacingGrid(float spacing) : cell_(spacing) {}

  bool HasNeighbourWithin(Vector2 p) const {
    // No spacing means no check, and Index never divides by zero.
    if (cell_ <= 0) return false;
    const int64_t cx = Index(p.x), cz = Index(p.y);
    const double limit = static_cast<double>(cell_) * cell_;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        auto it = cells_.find(Key(cx + dx, cz + dz));
        if (it == cells_.end()) continue;
        for (Vector2 q : it->second) {
          const double ex = static_cast<double>(q.x) - p.x, ez = static_cast<double>(q.y) - p.y;
          // Strictly less, so copies exactly one spacing apart are both kept.
          if (ex * ex + ez * ez < limit) return true;
        }
      }
    return false;
  }
  void Add(Vector2 p) {
    if (cell_ > 0) cells_[Key(Index(p.x), Index(p.y))].push_back(p);
  }

 private:
  int64_t Index(float v) const {
    // Clamped, so that a tiny spacing over a huge area still gives valid indices.
    const double i = std::floor(static_cast<double>(v) / cell_);
    return static_cast<int64_t>(std::clamp(i, -1e15, 1e15));
  }
  // Two cells that happen to share a key merely share a list. HasNeighbourWithin measures real
  // distances, so that costs time but does not change the answer.
  static uint64_t Key(int64_t x, int64_t z) {
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(z);
  }
  float cell_;
  std::unordered_map<uint64_t, std::vector<Vector2>> cells_;
};

}  // namespace

std::vector<Vector3> LinePoints(const PlacementLine& line) {
  std::vector<Vector3> points;
  // Compared with the last point kept, so each remaining segment has a length above zero, which
  // AppendLinePoses divides by.
  for (const Vector3& p : line.points)
    if (points.empty() || GroundDistance(points.back(), p) > kSamePoint) points.push_back(p);
  return points;
}

size_t LineStations(const PlacementLine& line) {
  const std::vector<Vector3> points = LinePoints(line);
  if (points.size() < 2 || !(line.spacing > 0)) return 0;
  const double length = Distances(points).back();
  if (line.start > length) return 0;
  // A line whose length is a whole number of spacings ends on a copy, even when the spacing
  // has no exact float (0.1).
  const double room = (length - line.start) / line.spacing;
  // A 1 m line with spacing 0.1 has room for about 9.99999985 spacings, as the float 0.1 is
  // slightly too large. The factor lifts that just past 10, and the station at the start makes 11.
  const double stations = std::floor(room * (1 + 2.5e-7) + 1e-9) + 1;
  // Capped while still a double, so that the value fits the integer it is cast to.
  return static_cast<size_t>(std::min(stations, 1e12));
}

size_t LineCopyCount(const PlacementLine& line) {
  const size_t stations = LineStations(line);
  const size_t every = line.skipEvery > 0 ? static_cast<size_t>(line.skipEvery) : 0;
  // Rounded up because station 0 is itself left out: of 31 stations with skipEvery 4, the 8 at 0,
  // 4, ... 28 go and 23 remain.
  const size_t skipped = every ? (stations + every - 1) / every : 0;
  return (stations - skipped) * line.offsets.size();
}

void AppendLinePoses(const PlacementLine& line, std::vector<PlacedPose>& out) {
  const std::vector<Vector3> points = LinePoints(line);
  const size_t stations = LineStations(line);
  if (stations == 0) return;
  const std::vector<double> at = Distances(points);
  const double length = at.back();
  size_t seg = 0;
  for (size_t i = 0; i < stations; ++i) {
    if (line.skipEvery > 0 && i % static_cast<size_t>(line.skipEvery) == 0) continue;
    // Worked out from the index each time, so rounding does not build up along the line. The
    // tolerance in LineStations can put the last station a hair past the end, hence the clamp.
    const double d = std::min(line.start + static_cast<double>(i) * line.spacing, length);
    // A copy on a corner belongs to the segment that starts there.
    while (seg + 2 < points.size() && d >= at[seg + 1]) ++seg;
    const Vector3 a = points[seg], b = points[seg + 1];
    const double seg_length = at[seg + 1] - at[seg];
    const double t = (d - at[seg]) / seg_length;
    auto lerp = [t](float from, float to) { return static_cast<float>(from + (static_cast<double>(to) - from) * t); };
    const Vector3 on{lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z)};
    // The direction of travel as a unit vector on the ground. Heading along +z gives yaw 0 and
    // right = +x; heading along +x gives yaw 90 and right = -z.
    const float dx = static_cast<float>((static_cast<double>(b.x) - a.x) / seg_length);
    const float dz = static_cast<float>((static_cast<double>(b.z) - a.z) / seg_length);
    const Vector3 right{dz, 0, -dx};
    const float heading = line.alongLine ? std::atan2(dx, dz) * math::kRadToDeg : 0;
    for (float offset : line.offsets) out.push_back({on + right * offset, {0, heading + line.yaw, 0}, line.scale});
  }
}

bool AreaContains(const PlacementArea& area, Vector2 p) {
  const std::vector<Vector2>& o = area.outline;
  if (o.empty()) return p.x >= area.min.x && p.x <= area.max.x && p.y >= area.min.y && p.y <= area.max.y;
  bool inside = false;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
    // An edge counts when its ends lie on different sides of p, with an end level with p taken as
    // below. A level edge therefore never counts, which also keeps the divisor from being zero,
    // and a corner shared by two edges is not counted twice in passing.
    if ((o[i].y > p.y) != (o[j].y > p.y) && p.x < (o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) + o[i].x)
      inside = !inside;
  }
  return inside;
}

void AreaBounds(const PlacementArea& area, Vector2& lower, Vector2& upper) {
  if (area.outline.empty()) {
    lower = area.min;
    upper = area.max;
    return;
  }
  lower = upper = area.outline.front();
  for (Vector2 p : area.outline) {
    lower = {std::min(lower.x, p.x), std::min(lower.y, p.y)};
    upper = {std::max(upper.x, p.x), std::max(upper.y, p.y)};
  }
}

void AppendScatterPoses(const PlacementScatter& scatter, std::vector<PlacedPose>& out) {
  Random random(static_cast<uint64_t>(static_cast<int64_t>(scatter.seed)));
  Vector2 lower, upper;
  AreaBounds(scatter, lower, upper);
  std::vector<Vector2> keep_lower(scatter.keepOut.size()), keep_upper(scatter.keepOut.size());
  for (size_t k = 0; k < scatter.keepOut.size(); ++k) AreaBounds(scatter.keepOut[k], keep_lower[k], keep_upper[k]);
  auto kept_out = [&](Vector2 p) {
    for (size_t k = 0; k < scatter.keepOut.size(); ++k) {
      // The bounding box is tried first, sparing most points far from a keep-out the walk round
      // its outline.
      if (p.x < keep_lower[k].x || p.x > keep_upper[k].x || p.y < keep_lower[k].y || p.y > keep_upper[k].y) continue;
      if (AreaContains(scatter.keepOut[k], p)) return true;
    }
    return false;
  };
  SpacingGrid placed(scatter.minSpacing);
  for (int copy = 0; copy < scatter.count; ++copy) {
    for (int attempt = 0; attempt < kScatterTries; ++attempt) {
      // Failed tries use up random values too, so changing the area, keep-outs or spacing can move
      // later copies. Raising `count` only adds copies after the existing ones.
      const float u = random.Value(), v = random.Value();
      const Vector2 p{lower.x + (upper.x - lower.x) * u, lower.y + (upper.y - lower.y) * v};
      if (!AreaContains(scatter, p) || kept_out(p) || placed.HasNeighbourWithin(p)) continue;
      placed.Add(p);
      // Both values are drawn even when the yaw is fixed or the scale range is a single size, so
      // changing those settings leaves the positions alone.
      const float turn = random.Value() * 360, size = random.Value();
      out.push_back({{p.x, scatter.y, p.y},
                     {0, scatter.randomYaw ? turn : scatter.yaw, 0},
                     scatter.scale.x + (scatter.scale.y - scatter.scale.x) * size});
      break;
    }
  }
}

void AppendGridPoses(const PlacementGrid& grid, std::vector<PlacedPose>& out) {
  const Quaternion turn = Quaternion::Euler(0, grid.yaw, 0);
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      // Rows are the outer loop: with 4 columns, row 1, column 2 is pose 6, counting from 0. The
      // offset is turned about the origin before it is added, so the first copy stays on the
      // origin at any yaw.
      const Vector3 offset{static_cast<float>(column) * grid.step.x, 0, static_cast<float>(row) * grid.step.y};
      out.push_back({grid.origin + turn * offset, {0, grid.yaw, 0}, grid.scale});
    }
}

}  // namespace furrow
