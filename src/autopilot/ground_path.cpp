/*
 * Builds a polyline and answers questions about it by arc length. points_ and lengths_ grow
 * together, so lengths_[i] is the distance travelled on reaching points_[i], starting at 0.
 * PointAt, DirectionAt and Project clamp their arc lengths to the path and use SegmentAt to find
 * the segment to work on.
 */
#include "autopilot/ground_path.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace furrow {

GroundPath::GroundPath(const std::vector<Vector2>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector2 p = points[i];
    if (!points_.empty() && Vector2::Distance(p, points_.back()) < 0.01f) {
      // The path ends exactly on its last point.
      if (i + 1 == points.size() && points_.size() > 1) {
        // Points at 0, 1 and 1.005 m on a line become 0 and 1.005: the last replaces its
        // neighbour, and the length is measured again from the point before.
        points_.back() = p;
        lengths_.back() = lengths_[lengths_.size() - 2] + Vector2::Distance(p, points_[points_.size() - 2]);
      }
      continue;
    }
    lengths_.push_back(points_.empty() ? 0 : lengths_.back() + Vector2::Distance(p, points_.back()));
    points_.push_back(p);
  }
}

// Needs at least two points, or the unsigned size minus 2 wraps round. With lengths 0, 5, 9, s = 5
// gives segment 1, and s = 9 is held to segment 1 as well.
size_t GroundPath::SegmentAt(float s) const {
  // The segment [i, i + 1] holding s.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
  size_t i = it == lengths_.begin() ? 0 : static_cast<size_t>(it - lengths_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vector2 GroundPath::PointAt(float s) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_[0];
  s = math::Clamp(s, 0.0f, length());
  const size_t i = SegmentAt(s);
  const float span = lengths_[i + 1] - lengths_[i];
  const float t = span > 0 ? (s - lengths_[i]) / span : 0;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vector2 GroundPath::DirectionAt(float s) const {
  if (points_.size() < 2) return {0, 1};
  const size_t i = SegmentAt(math::Clamp(s, 0.0f, length()));
  return Normalized(points_[i + 1] - points_[i]);
}

float GroundPath::Project(Vector2 p, float from, float to) const {
  if (points_.size() < 2) return 0;
  from = math::Clamp(from, 0.0f, length());
  to = math::Clamp(to, from, length());
  float best_s = from, best_d = INFINITY;
  for (size_t i = SegmentAt(from); i + 1 < points_.size() && lengths_[i] <= to; ++i) {
    const Vector2 a = points_[i], ab = points_[i + 1] - a;
    const float span = lengths_[i + 1] - lengths_[i];
    // Dividing by span squared gives the fraction along the segment: from (0, 0) to (4, 0), p =
    // (3, 2) gives 12 / 16 = 0.75, which is 3 m along.
    float t = span > 0 ? Vector2::Dot(p - a, ab) / (span * span) : 0;
    t = math::Clamp(t, 0.0f, 1.0f);
    const float s = math::Clamp(lengths_[i] + t * span, from, to);
    const float d = Vector2::Distance(PointAt(s), p);
    if (d < best_d) {
      best_d = d;
      best_s = s;
    }
  }
  return best_s;
}

float GroundPath::CurvatureAt(float s, float span) const {
  if (points_.size() < 3 || span <= 0) return 0;
  const float a = std::max(0.0f, s - span), b = std::min(length(), s + span);
  if (b - a < 1e-3f) return 0;
  // Sum the turning at each corner inside the stretch.
  float turned = 0;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    if (lengths_[i] <= a || lengths_[i] >= b) continue;
    const Vector2 d0 = Normalized(points_[i] - points_[i - 1]), d1 = Normalized(points_[i + 1] - points_[i]);
    const float cross = d0.x * d1.y - d0.y * d1.x;
    // Absolute angles are summed, so a left bend does not cancel a right one. One right-angle
    // corner with span 2 gives 1.571 / 4 = 0.39 per metre.
    turned += std::fabs(std::atan2(cross, Vector2::Dot(d0, d1)));
  }
  return turned / (b - a);
}

GroundPath GroundPath::Stretch(float from, float to) const {
  std::vector<Vector2> pts{PointAt(from)};
  // Strict bounds leave out corners exactly at either end, which PointAt already supplies.
  for (size_t i = 0; i < points_.size(); ++i)
    if (lengths_[i] > from && lengths_[i] < to) pts.push_back(points_[i]);
  pts.push_back(PointAt(to));
  return GroundPath(pts);
}

void GroundPath::Append(const GroundPath& next) {
  for (Vector2 p : next.points_) {
    if (!points_.empty() && Vector2::Distance(p, points_.back()) < 0.01f) continue;
    lengths_.push_back(points_.empty() ? 0 : lengths_.back() + Vector2::Distance(p, points_.back()));
    points_.push_back(p);
  }
}

}  // namespace furrow
