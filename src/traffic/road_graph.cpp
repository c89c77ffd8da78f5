/*
 * Turns centre lines into junctions and node pieces in a fixed order: lane ends are snapped onto
 * nearby roads, meetings are gathered from the snaps and then from crossings, unmet ends become
 * dead ends, and each road is cut between neighbouring junctions. The stages share the measured
 * polylines and name a place on a road by its distance along it, so the lines are measured again
 * once points have moved. Pieces hold build-time junction indices until the last step renumbers
 * them.
 */
#include "traffic/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/segments.h"

namespace furrow {

namespace {

float Length(Vector2 v) { return std::sqrt(Vector2::Dot(v, v)); }

// A road as a polyline with the distance along it at each point.
struct Polyline {
  std::vector<Vector2> points;
  std::vector<float> at;  // distance from the start to each point
  bool closed = false;
  float length = 0;

  // Has to run after every change to `points`, because PointAt and Project read `at` and `length`.
  // Points (0,0), (3,4), (3,10) give distances 0, 5, 11 and a length of 11.
  void Measure() {
    at.assign(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i) at[i] = at[i - 1] + Length(points[i] - points[i - 1]);
    length = at.empty() ? 0 : at.back();
  }
  // On a closed road `s` wraps, also from below zero: with a length of 100, -10 becomes 90 and 130
  // becomes 30. On an open road it is clamped to the ends. There must be at least one point.
  Vector2 PointAt(float s) const {
    if (closed && length > 0) s = std::fmod(std::fmod(s, length) + length, length);
    s = std::clamp(s, 0.0f, length);
    for (size_t i = 1; i < points.size(); ++i)
      if (s <= at[i] || i + 1 == points.size()) {
        const float seg = at[i] - at[i - 1];
        const float t = seg > 0 ? (s - at[i - 1]) / seg : 0;
        return points[i - 1] + (points[i] - points[i - 1]) * t;
      }
    return points.front();
  }
  // The nearest point to `q`: its distance along the road and from `q`.
  void Project(Vector2 q, float& s, float& distance) const {
    distance = std::numeric_limits<float>::max();
    for (size_t i = 1; i < points.size(); ++i) {
      const Vector2 a = points[i - 1], ab = points[i] - a;
      const float len2 = Vector2::Dot(ab, ab);
      // The clamp keeps the nearest point on the segment, so beyond its ends an endpoint is used.
      // A repeated point makes a segment of no length, which would otherwise divide by zero.
      const float t = len2 > 0 ? std::clamp(Vector2::Dot(q - a, ab) / len2, 0.0f, 1.0f) : 0;
      const float d = Length(q - (a + ab * t));
      if (d < distance) {
        distance = d;
        s = at[i - 1] + t * std::sqrt(len2);
      }
    }
  }
};

// One road passing one place, `s` being the distance along it; a crossing yields two of these, one
// for each road.
struct Meeting {
  Vector2 at;
  int road;
  float s;
};

struct JunctionBuild {
  Vector2 position;
  bool deadEnd = false;
  std::vector<std::pair<int, float>> roads;  // (road, distance along it)
};

// Files a meeting under a junction closer than `merge`, or opens a new one there. A junction keeps
// the position of its first meeting; later ones do not shift it.
void AddMeeting(std::vector<JunctionBuild>& junctions, const std::vector<Polyline>& lines, const Meeting& m,
                float merge) {
  JunctionBuild* into = nullptr;
  for (JunctionBuild& j : junctions)
    if (Length(j.position - m.at) < merge) into = &j;
  if (!into) {
    junctions.push_back({m.at, false, {}});
    // Taken after the push_back, which may move the junctions in memory.
    into = &junctions.back();
  }
  const Polyline& line = lines[static_cast<size_t>(m.road)];
  for (const auto& [road, s] : into->roads) {
    float gap = std::fabs(s - m.s);
    // On a closed road the shorter way round counts: with a length of 100, distances 1 and 99 lie
    // 2 apart, so a merge distance of 3 treats them as one passage and the second is dropped.
    if (line.closed) gap = std::min(gap, line.length - gap);
    if (road == m.road && gap < merge) return;
  }
  into->roads.emplace_back(m.road, m.s);
}

}  // namespace

RoadGraph BuildRoadGraph(const std::vector<RoadLine>& roads, const RoadGraphOptions& options) {
  std::vector<Polyline> lines(roads.size());
  for (size_t r = 0; r < roads.size(); ++r) {
    lines[r].points = roads[r].points;
    if (lines[r].points.size() >= 2) lines[r].closed = Length(lines[r].points.front() - lines[r].points.back()) < 0.01f;
    lines[r].Measure();
  }
  // Roads that fail this are skipped by the later stages but keep their index, so a piece's `road`
  // still matches the caller's list.
  const auto usable = [&](size_t r) { return lines[r].points.size() >= 2 && lines[r].length > 0; };

  // Lane ends close to another road are moved onto it.
  struct Snap {
    size_t road;
    bool last;
    int onto;
    Vector2 at;
  };
  // Snaps are collected first and applied afterwards, so every end is measured against unmoved
  // roads.
  std::vector<Snap> snaps;
  for (size_t r = 0; r < lines.size(); ++r) {
    if (!usable(r) || lines[r].closed) continue;
    for (bool last : {false, true}) {
      const Vector2 end = last ? lines[r].points.back() : lines[r].points.front();
      float best = options.joinDistance;
      int onto = -1;
      Vector2 at;
      for (size_t q = 0; q < lines.size(); ++q) {
        if (q == r || !usable(q)) continue;
        float s = 0, d = 0;
        lines[q].Project(end, s, d);
        // `best` starts at the join distance, so an end exactly that far away still joins.
        if (d <= best) {
          best = d;
          onto = static_cast<int>(q);
          at = lines[q].PointAt(s);
        }
      }
      if (onto >= 0) snaps.push_back({r, last, onto, at});
    }
  }
  for (const Snap& snap : snaps) (snap.last ? lines[snap.road].points.back() : lines[snap.road].points.front()) = snap.at;
  for (Polyline& line : lines) line.Measure();

  std::vector<JunctionBuild> junctions;
  for (const Snap& snap : snaps) {
    float s = 0, d = 0;
    // The distance is looked up afresh, since the road joined may itself have had an end moved by
    // another snap.
    lines[static_cast<size_t>(snap.onto)].Project(snap.at, s, d);
    AddMeeting(junctions, lines, {snap.at, static_cast<int>(snap.road), snap.last ? lines[snap.road].length : 0},
               options.mergeDistance);
    AddMeeting(junctions, lines, {snap.at, snap.onto, s}, options.mergeDistance);
  }
  // Crossings.
  for (size_t r = 0; r < lines.size(); ++r)
    for (size_t q = r + 1; q < lines.size(); ++q) {
      // Each pair of different roads is tried once, so a road that crosses itself gets no junction
      // there.
      if (!usable(r) || !usable(q)) continue;
      const Polyline &a = lines[r], &b = lines[q];
      for (size_t i = 1; i < a.points.size(); ++i)
        for (size_t j = 1; j < b.points.size(); ++j) {
          float t = 0, u = 0;
          if (!SegmentsCross(a.points[i - 1], a.points[i], b.points[j - 1], b.points[j], t, u)) continue;
          const Vector2 at = a.points[i - 1] + (a.points[i] - a.points[i - 1]) * t;
          // The fraction along the segment becomes a distance along the road: t = 0.25 between
          // points at 20 and 60 gives 30.
          AddMeeting(junctions, lines, {at, static_cast<int>(r), a.at[i - 1] + t * (a.at[i] - a.at[i - 1])},
                     options.mergeDistance);
          AddMeeting(junctions, lines, {at, static_cast<int>(q), b.at[j - 1] + u * (b.at[j] - b.at[j - 1])},
                     options.mergeDistance);
        }
    }
  // A lane end that meets nothing is a dead end.
  for (size_t r = 0; r < lines.size(); ++r) {
    if (!usable(r) || lines[r].closed) continue;
    for (bool last : {false, true}) {
      const float s = last ? lines[r].length : 0;
      // An end also counts as met when its road has a crossing within the merge distance of it,
      // which avoids a dead end right beside a junction.
      bool met = false;
      for (const JunctionBuild& j : junctions)
        for (const auto& [road, at] : j.roads) met = met || (road == static_cast<int>(r) && std::fabs(at - s) < options.mergeDistance);
      if (!met) junctions.push_back({lines[r].PointAt(s), true, {{static_cast<int>(r), s}}});
    }
  }

  // Pieces between consecutive junctions along each road.
  RoadGraph graph;
  std::vector<int> junctionIndex(junctions.size(), -1);
  std::vector<std::vector<RoadGraph::End>> ends(junctions.size());
  for (size_t r = 0; r < lines.size(); ++r) {
    if (!usable(r)) continue;
    std::vector<std::pair<float, int>> stops;
    for (size_t j = 0; j < junctions.size(); ++j)
      for (const auto& [road, s] : junctions[j].roads)
        if (road == static_cast<int>(r)) stops.emplace_back(s, static_cast<int>(j));
    std::sort(stops.begin(), stops.end());
    const Polyline& line = lines[r];
    // Three stops make two pieces on an open road but three on a closed one, where the last piece
    // runs past the start. A closed road without stops makes none.
    const size_t count = line.closed ? stops.size() : (stops.empty() ? 0 : stops.size() - 1);
    for (size_t k = 0; k < count; ++k) {
      const auto [sa, ja] = stops[k];
      auto [sb, jb] = stops[(k + 1) % stops.size()];
      // With a length of 100 and stops at 10 and 80, the last piece runs from 80 to 110, and
      // PointAt wraps 110 back to 10.
      if (k + 1 == stops.size()) sb += line.length;  // around a closed road
      const float length = sb - sa;
      if (length < options.minPieceLength) continue;
      float offA = junctions[static_cast<size_t>(ja)].deadEnd ? options.deadEndApproach : options.approach;
      float offB = junctions[static_cast<size_t>(jb)].deadEnd ? options.deadEndApproach : options.approach;
      // On a short piece the set-backs would leave too little room or overlap, so the nodes go to
      // its thirds. With the default options a length of 30 leaves 30 - 28 = 2, under 4, so the
      // nodes stand at 10 and 20.
      if (length - offA - offB < options.nodeSpacing / 4) offA = offB = length / 3;
      const float span = length - offA - offB;
      // Rounds to whole gaps, so the spacing comes out near `nodeSpacing`: a span of 100 at 16
      // gives 6 gaps and 7 nodes about 16.7 apart. The minimum of two keeps n - 1 from being zero
      // below.
      const int n = std::max(2, 1 + static_cast<int>(std::lround(span / options.nodeSpacing)));
      RoadGraph::Piece piece;
      piece.road = static_cast<int>(r);
      piece.center = roads[r].center;
      for (int i = 0; i < n; ++i) piece.nodes.push_back(line.PointAt(sa + offA + span * static_cast<float>(i) / static_cast<float>(n - 1)));
      const int index = static_cast<int>(graph.pieces.size());
      piece.from = ja;
      piece.to = jb;
      ends[static_cast<size_t>(ja)].push_back({index, false});
      ends[static_cast<size_t>(jb)].push_back({index, true});
      graph.pieces.push_back(std::move(piece));
    }
  }

  // Junctions that some piece reaches, their ends in order of direction.
  for (size_t j = 0; j < junctions.size(); ++j) {
    if (ends[j].empty()) continue;
    junctionIndex[j] = static_cast<int>(graph.junctions.size());
    RoadGraph::Junction junction{junctions[j].position, junctions[j].deadEnd, ends[j]};
    // The angle runs from +y towards +x, so ends towards -x, +y and +x sort as -90, 0 and 90
    // degrees. This order becomes the numbering of a junction's ways.
    const auto angle = [&](const RoadGraph::End& e) {
      const Vector2 d = graph.EndNode(e) - junction.position;
      return std::atan2(d.x, d.y);
    };
    std::stable_sort(junction.ends.begin(), junction.ends.end(),
                     [&](const RoadGraph::End& a, const RoadGraph::End& b) { return angle(a) < angle(b); });
    graph.junctions.push_back(std::move(junction));
  }
  // Both lookups find a kept junction, because a piece registers an end at each of its two
  // junctions when it is made.
  for (RoadGraph::Piece& piece : graph.pieces) {
    piece.from = junctionIndex[static_cast<size_t>(piece.from)];
    piece.to = junctionIndex[static_cast<size_t>(piece.to)];
  }
  return graph;
}

}  // namespace furrow
