#pragma once
// The roads as a graph of their centre lines: each road is a polyline; where two roads cross,
// or where a lane ends close beside another road, the two are joined. A route runs from the
// road point nearest to where the vehicle is, along the centre lines, to the road point nearest
// to where it goes.
#include <vector>

#include "autopilot/ground_path.h"

namespace furrow {

class RoadNetwork {
 public:
  // A lane end within `joinDistance` of another road joins it there.
  explicit RoadNetwork(float joinDistance = 10) : joinDistance_(joinDistance) {}

  void AddRoad(const std::vector<Vector2>& centreLine);
  size_t roadCount() const { return roads_.size(); }
  bool empty() const { return roads_.empty(); }

  // The nearest point on any road to `p`.
  Vector2 Nearest(Vector2 p) const;
  // The centre-line route between the road points nearest to `from` and `to`: it starts and
  // ends on the roads (the legs off the road are the caller's). Empty without roads.
  GroundPath Route(Vector2 from, Vector2 to) const;

 private:
  struct Place {
    size_t road;
    float s;  // along the road
  };
  Place NearestPlace(Vector2 p) const;
  float joinDistance_;
  std::vector<GroundPath> roads_;
};

}  // namespace furrow
