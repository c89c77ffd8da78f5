/*
 * Finds the nearest road point to a position and the shortest way between two such points. Route
 * builds its graph anew on each call: it collects stations at road ends, crossings, lane ends and
 * the trip's two places, links neighbours along each road, and runs Dijkstra over them. The chain
 * of stations found is then turned back into a polyline that follows the bends of the roads.
 */
#include "autopilot/road_network.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdint>
#include <queue>

#include "platform/math/segments.h"

namespace furrow {

void RoadNetwork::AddRoad(const std::vector<Vector2>& centreLine) {
  GroundPath road(centreLine);
  // Shorter lines are dropped, so the other methods can count on each road having a segment.
  if (road.points().size() >= 2) roads_.push_back(std::move(road));
}

RoadNetwork::Place RoadNetwork::NearestPlace(Vector2 p) const {
  // Without roads this result names no real road, so callers check for an empty network first.
  Place best{0, 0};
  float bestD = INFINITY;
  for (size_t r = 0; r < roads_.size(); ++r) {
    const float s = roads_[r].Project(p);
    const float d = Vector2::Distance(roads_[r].PointAt(s), p);
    // On a tie the road added earlier is kept.
    if (d < bestD) {
      bestD = d;
      best = {r, s};
    }
  }
  return best;
}

Vector2 RoadNetwork::Nearest(Vector2 p) const {
  if (roads_.empty()) return p;
  const Place place = NearestPlace(p);
  return roads_[place.road].PointAt(place.s);
}

GroundPath RoadNetwork::Route(Vector2 from, Vector2 to) const {
  if (roads_.empty()) return {};
  // The graph: on each road, its stations (ends, joins, the two places of the trip) in order.
  struct Station {
    size_t road;
    float s;
  };
  std::vector<Station> stations;
  struct Link {
    size_t to;
    float length;
    bool along;  // along the road (a join between roads is a jump)
  };
  // Runs parallel to stations: links[i] belongs to stations[i], which is why addStation grows both
  // together.
  std::vector<std::vector<Link>> links;
  auto addStation = [&](size_t road, float s) {
    stations.push_back({road, s});
    links.emplace_back();
    return stations.size() - 1;
  };
  // Links go both ways, so roads have no driving direction.
  auto join = [&](size_t a, size_t b, float length, bool along = false) {
    links[a].push_back({b, length, along});
    links[b].push_back({a, length, along});
  };
  for (size_t r = 0; r < roads_.size(); ++r) {
    const size_t first = addStation(r, 0), last = addStation(r, roads_[r].length());
    // A ring road closes on itself.
    if (Vector2::Distance(roads_[r].front(), roads_[r].back()) < 1) join(first, last, 0);
  }
  // Crossings.
  for (size_t a = 0; a < roads_.size(); ++a)
    for (size_t b = a + 1; b < roads_.size(); ++b) {
      const auto& pa = roads_[a].points();
      const auto& pb = roads_[b].points();
      // sa and sb are the metres of road before the current segments, and ta and tb the fractions
      // along them. A segment that starts at 40 m, is 20 m long and is crossed at 0.25 gives a
      // station at 45 m.
      float sa = 0;
      for (size_t i = 0; i + 1 < pa.size(); ++i) {
        const float la = Vector2::Distance(pa[i], pa[i + 1]);
        float sb = 0;
        for (size_t j = 0; j + 1 < pb.size(); ++j) {
          const float lb = Vector2::Distance(pb[j], pb[j + 1]);
          float ta = 0, tb = 0;
          if (SegmentsCross(pa[i], pa[i + 1], pb[j], pb[j + 1], ta, tb))
            join(addStation(a, sa + ta * la), addStation(b, sb + tb * lb), 0);
          sb += lb;
        }
        sa += la;
      }
    }
  // Lane ends close beside another road.
  for (size_t a = 0; a < roads_.size(); ++a)
    for (float endS : {0.0f, roads_[a].length()}) {
      const Vector2 end = roads_[a].PointAt(endS);
      for (size_t b = 0; b < roads_.size(); ++b) {
        if (b == a) continue;
        const float s = roads_[b].Project(end);
        const float gap = Vector2::Distance(roads_[b].PointAt(s), end);
        // The jump costs its own width, so a lane end 4 m from a road adds 4 m to a route that
        // uses it.
        if (gap <= joinDistance_) join(addStation(a, endS), addStation(b, s), gap);
      }
    }
  const Place start = NearestPlace(from), goal = NearestPlace(to);
  // Both must exist before the linking below, or they would have no neighbours and could not be
  // reached.
  const size_t startId = addStation(start.road, start.s), goalId = addStation(goal.road, goal.s);
  // Along each road, neighbouring stations are linked.
  for (size_t r = 0; r < roads_.size(); ++r) {
    std::vector<size_t> on;
    for (size_t i = 0; i < stations.size(); ++i)
      if (stations[i].road == r) on.push_back(i);
    // Stations are added in order of discovery, so they need sorting by distance first. Several at
    // the same spot are harmless: they get links of length 0.
    std::sort(on.begin(), on.end(), [&](size_t x, size_t y) { return stations[x].s < stations[y].s; });
    for (size_t k = 0; k + 1 < on.size(); ++k)
      join(on[k], on[k + 1], stations[on[k + 1]].s - stations[on[k]].s, true);
  }

  // Dijkstra.
  std::vector<float> dist(stations.size(), INFINITY);
  // SIZE_MAX means no predecessor; it ends the walk back from the goal at the start.
  std::vector<size_t> came(stations.size(), SIZE_MAX);
  std::vector<bool> cameAlong(stations.size(), false);
  using Entry = std::pair<float, size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  dist[startId] = 0;
  open.push({0, startId});
  while (!open.empty()) {
    const auto [d, i] = open.top();
    open.pop();
    // An improved station is pushed again and its older entry stays in the queue, so outdated
    // entries are skipped here.
    if (d > dist[i]) continue;
    if (i == goalId) break;
    // Only a strictly shorter way replaces the old one, so joins of length 0 cannot make the
    // predecessors run in a circle.
    for (const Link& link : links[i])
      if (d + link.length < dist[link.to]) {
        const size_t n = link.to;
        dist[n] = d + link.length;
        came[n] = i;
        cameAlong[n] = link.along;
        open.push({dist[n], n});
      }
  }
  // The two places lie on roads that are not connected.
  if (dist[goalId] == INFINITY) return {};
  std::vector<size_t> chain;
  for (size_t i = goalId; i != SIZE_MAX; i = came[i]) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());

  // The centre line between consecutive stations of one road, with its corners.
  std::vector<Vector2> points;
  for (size_t k = 0; k < chain.size(); ++k) {
    const Station& st = stations[chain[k]];
    const GroundPath& road = roads_[st.road];
    // Only a link along the road has corners to fill in; a join goes straight to the next
    // station's point.
    if (k > 0 && cameAlong[chain[k]]) {
      const float a = stations[chain[k - 1]].s, b = st.s;
      const auto& pts = road.points();
      float s = 0;
      std::vector<std::pair<float, Vector2>> inner;
      for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) s += Vector2::Distance(pts[i - 1], pts[i]);
        // The 1 cm margin leaves out corners that coincide with a station, since stations add
        // their own points.
        if (s > std::min(a, b) + 0.01f && s < std::max(a, b) - 0.01f) inner.push_back({s, pts[i]});
      }
      // Corners are gathered in road order. Going from 50 m back to 20 m, corners at 30 and 40
      // must come out as 40, 30.
      if (b < a) std::reverse(inner.begin(), inner.end());
      for (const auto& [unused, p] : inner) points.push_back(p);
    }
    points.push_back(road.PointAt(st.s));
  }
  return GroundPath(points);
}

}  // namespace furrow
