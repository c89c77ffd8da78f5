#pragma once
// A path on the ground: a polyline measured by its arc length s from the first point. The
// follower finds the vehicle on it, looks ahead along it and reads how sharply it bends.
#include <vector>

#include "autopilot/ground_pose.h"

namespace furrow {

class GroundPath {
 public:
  GroundPath() = default;
  // Points closer than a centimetre to the one before are dropped.
  explicit GroundPath(const std::vector<Vector2>& points);

  const std::vector<Vector2>& points() const { return points_; }
  // The arc length at each point.
  const std::vector<float>& lengths() const { return lengths_; }
  // The stretch between arc lengths `from` and `to` (its corners and both ends).
  GroundPath Stretch(float from, float to) const;
  bool empty() const { return points_.empty(); }
  float length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  Vector2 front() const { return points_.front(); }
  Vector2 back() const { return points_.back(); }

  // The point at arc length `s` (clamped to the path).
  Vector2 PointAt(float s) const;
  // The unit direction of travel at `s`.
  Vector2 DirectionAt(float s) const;
  // The arc length of the point of the path nearest to `p`, looking only between `from` and
  // `to` (so a path that passes a place twice is not confused by its other visit).
  float Project(Vector2 p, float from, float to) const;
  float Project(Vector2 p) const { return Project(p, 0, length()); }
  // How sharply the path turns around `s`: the change of direction over the stretch from
  // s - span to s + span, divided by its length (1/m, never negative).
  float CurvatureAt(float s, float span) const;

  // This path followed by `next` (a jump between the two is joined by a straight line).
  void Append(const GroundPath& next);

 private:
  size_t SegmentAt(float s) const;
  std::vector<Vector2> points_;
  std::vector<float> lengths_;  // arc length at each point
};

}  // namespace furrow
