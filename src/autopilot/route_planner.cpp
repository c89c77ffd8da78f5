#include "autopilot/route_planner.h"

#include <algorithm>
#include <cmath>

#include "autopilot/dubins_path.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {
// Spheres float this far above the ground, so the ground, the fields and the roads are no
// obstacles.
constexpr float kLift = 0.3f;
// Paths are checked this often, m.
constexpr float kCheckStep = 0.75f;
}  // namespace

Obstacles::Obstacles(World& world, float clearance) : world_(world), clearance_(clearance) {}

void Obstacles::SetLength(float behind, float ahead) {
  behind_ = std::max(0.0f, behind);
  ahead_ = std::max(0.0f, ahead);
}

bool Obstacles::Blocked(Vector2 p, Vector2 forward) const {
  // Circles of the clearance along the vehicle, overlapping.
  const float step = std::max(0.5f, clearance_);
  for (float t = -behind_;; t = std::min(t + step, ahead_)) {
    if (Blocked(p + forward * t)) return true;
    if (t >= ahead_) return false;
  }
}

void Obstacles::Ignore(const SceneObject& root) { ignored_.emplace_back(const_cast<SceneObject*>(&root)); }

bool Obstacles::Blocked(Vector2 p) const {
  PhysicsWorld* physics = world_.Service<PhysicsWorld>();
  if (!physics) return false;
  const Vector3 centre{p.x, clearance_ + kLift, p.y};
  for (const Ref<Collider>& hit : physics->SphereOverlap(centre, clearance_, layers::kAll, false)) {
    const Collider* c = hit.get();
    if (!c || c->isTrigger) continue;
    const SceneObject& root = c->transform().root().sceneObject();
    bool mine = false;
    for (const Ref<SceneObject>& ignored : ignored_)
      if (ignored.get() == &root) mine = true;
    if (!mine) return true;
  }
  return false;
}

bool PathClear(const GroundPath& path, const Obstacles& obstacles, float skip) {
  for (float s = skip; s <= path.length() - skip; s += kCheckStep)
    if (obstacles.Blocked(path.PointAt(s), path.DirectionAt(s))) return false;
  return true;
}

GroundPath RepairPath(const GroundPath& path, float radius, const Obstacles& obstacles, float skip) {
  const float margin = 2 * radius;
  GroundPath repaired;
  float kept = 0;  // the path is taken over up to here
  auto blockedAt = [&](float s) { return obstacles.Blocked(path.PointAt(s), path.DirectionAt(s)); };
  for (float s = skip; s <= path.length() - skip; s += kCheckStep) {
    if (!blockedAt(s)) continue;
    // The blocked stretch, and clear points a margin before and after it.
    float end = s;
    while (end < path.length() && blockedAt(end)) end += kCheckStep;
    float a = std::max(kept, s - margin), b = std::min(path.length(), end + margin);
    while (a > kept && blockedAt(a)) a = std::max(kept, a - kCheckStep);
    while (b < path.length() && blockedAt(b)) b = std::min(path.length(), b + kCheckStep);
    GridSearch search;
    const Vector2 from = path.PointAt(a), to = path.PointAt(b);
    search.min = {std::min(from.x, to.x) - 30, std::min(from.y, to.y) - 30};
    search.max = {std::max(from.x, to.x) + 30, std::max(from.y, to.y) + 30};
    const std::vector<Vector2> around = PlanAround(from, to, search, obstacles.AsCallback());
    if (around.empty()) return {};
    repaired.Append(path.Stretch(kept, a));
    repaired.Append(GroundPath(around));
    kept = b;
    s = b;
  }
  if (kept == 0) return path;
  repaired.Append(path.Stretch(kept, path.length()));
  return repaired;
}

namespace {

// The way from `from` to the pose `end`.
GroundPath PlanTo(const GroundPose& from, const GroundPose& end, float radius, const Obstacles& obstacles) {
  const Vector2 toGoal = end.position - from.position;
  // Both ends may stand against something (an implement to hitch, a trailer being pulled).
  const float skip = std::min(3.0f, toGoal.Length() / 3);
  GroundPath direct = DubinsPath(from, end, radius);
  if (PathClear(direct, obstacles, skip)) return direct;

  // Around: a grid search between a point ahead of the vehicle and a point before the goal.
  const float lead = 2 * radius;
  const Vector2 start = from.position + from.forward * std::min(lead, toGoal.Length() / 2);
  const Vector2 before = end.position - end.forward * lead;
  GridSearch search;
  search.min = {std::min(start.x, before.x) - 60, std::min(start.y, before.y) - 60};
  search.max = {std::max(start.x, before.x) + 60, std::max(start.y, before.y) + 60};
  search.cell = 1;
  search.endClearance = obstacles.clearance() + 1;
  const std::vector<Vector2> legs = PlanAround(start, before, search, obstacles.AsCallback());
  if (legs.size() < 2) return {};

  // Into the first leg with a turn, along the legs, then a turn onto the goal.
  const Vector2 firstDir = Normalized(legs[1] - legs[0]);
  GroundPath route = DubinsPath(from, {legs[0], firstDir}, radius);
  route.Append(GroundPath(legs));
  const Vector2 lastDir = Normalized(legs.back() - legs[legs.size() - 2]);
  route.Append(DubinsPath({legs.back(), lastDir}, end, radius));
  return route;
}

}  // namespace

GroundPath PlanRoute(const GroundPose& from, const RouteGoal& goal, float radius, const Obstacles& obstacles) {
  if (!goal.hasHeading) return PlanTo(from, {goal.point, Normalized(goal.point - from.position)}, radius, obstacles);
  // A goal with a heading is reached on a straight, so the vehicle stands lined up.
  const Vector2 heading = Normalized(goal.heading);
  GroundPath route = PlanTo(from, {goal.point - heading * goal.lineUp, heading}, radius, obstacles);
  if (!route.empty()) route.Append(GroundPath(std::vector<Vector2>{route.back(), goal.point}));
  return route;
}

}  // namespace furrow
