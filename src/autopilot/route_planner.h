#pragma once
// Plans a drivable way for the vehicle the autopilot drives: forward only, no tighter than its
// turning radius, around whatever stands in the way. A direct turn-and-straight path (dubins_path.h)
// when it is clear; otherwise a way around on the grid (grid_planner.h), joined to the vehicle
// and to the goal by turns it can drive.
#include <vector>

#include "autopilot/ground_path.h"
#include "autopilot/grid_planner.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;
class World;

// What a vehicle of a given size would touch on the ground: every solid collider except the
// vehicle's own (and its implements'). Asked of the physics world.
class Obstacles {
 public:
  // `clearance` is the vehicle's half width and a margin, m.
  Obstacles(World& world, float clearance);
  // The vehicle's length about the point that follows the path: it reaches `ahead` metres in
  // front of it and `behind` metres behind (a tractor's nose, a plow it carries).
  void SetLength(float behind, float ahead);
  void Ignore(const SceneObject& root);
  // Whether something stands within the clearance of `p` (the grid's question).
  bool Blocked(Vector2 p) const;
  // Whether the vehicle at `p` facing `forward` would touch something anywhere along its length.
  bool Blocked(Vector2 p, Vector2 forward) const;
  float clearance() const { return clearance_; }
  furrow::Blocked AsCallback() const {
    return [this](Vector2 p) { return Blocked(p); };
  }

 private:
  World& world_;
  float clearance_;
  float behind_ = 0, ahead_ = 0;
  std::vector<Ref<SceneObject>> ignored_;
};

struct RouteGoal {
  Vector2 point;
  bool hasHeading = false;
  Vector2 heading{0, 1};
  float lineUp = 5;  // m of straight before a goal with a heading (a trailer needs more)
};

// The way from `from` (the vehicle's reference pose) to `goal`, for a turning radius of
// `radius`. Empty when there is none.
GroundPath PlanRoute(const GroundPose& from, const RouteGoal& goal, float radius, const Obstacles& obstacles);

// `path` with every stretch that touches something replaced by a way around it (a road with a
// lamp post in a lane's mouth, a parked machine). Empty when some stretch has no way around.
GroundPath RepairPath(const GroundPath& path, float radius, const Obstacles& obstacles, float skip = 0);

// Whether every point of `path` is clear, skipping the first and last `skip` metres (where the
// vehicle stands and where it goes may touch something on purpose).
bool PathClear(const GroundPath& path, const Obstacles& obstacles, float skip = 0);

}  // namespace furrow
