#pragma once
// Driving somewhere: to a point (and, if asked, facing a way), stopping there or rolling on;
// and along the roads' centre lines to a point near them. Both plan a drivable way on their
// first frame (route_planner.h), follow it, and plan again from where the vehicle stands when
// it gets stuck (after backing off a little: the one time the autopilot reverses).
#include <string>

#include "autopilot/autopilot_task.h"
#include "autopilot/path_follower.h"
#include "autopilot/route_planner.h"

namespace furrow {

class CarController;

struct DriveOptions {
  float cruiseSpeed = 6;    // m/s
  float turnSpeed = 3;      // the speed turns are planned for, m/s
  float endSpeed = 0;       // 0 stops at the goal
  float arriveTolerance = 0.5f;
  float clearance = 0.6f;   // m kept from anything beside the vehicle's own width
  float radiusMargin = 1.3f;  // turns this much wider than the tightest
};

// The turning radius the autopilot plans for the vehicle at `speed`.
float PlanningRadius(const CarController& vehicle, float speed, float margin);
// What the vehicle may not touch: everything but itself and what it has hitched, for a vehicle
// as wide and as long as its own colliders and a rigid implement it carries, and `margin` more.
Obstacles ObstaclesFor(World& world, const CarController& vehicle, float margin);

// Follows a path it plans itself, with the stuck rule.
class PathDrive {
 public:
  explicit PathDrive(DriveOptions options) : options_(options) {}
  void Follow(GroundPath path);
  DriveCommand Step(Autopilot& pilot);
  bool arrived() const { return follower_.arrived(); }
  bool stuck() const { return stuck_; }  // backed off, wants a new plan
  void ClearStuck() { stuck_ = false; }
  const PathFollower& follower() const { return follower_; }
  const DriveOptions& options() const { return options_; }

 private:
  DriveOptions options_;
  PathFollower follower_;
  float stalled_ = 0;   // s pushing without moving
  float backing_ = 0;   // s of backing off left
  bool stuck_ = false;
};

// A drive on a path it plans itself on its first frame (and again from where the vehicle is
// when it gets stuck); done on arrival.
class PlannedDriveTask : public AutopilotTask {
 public:
  PlannedDriveTask(std::string what, RouteGoal goal, DriveOptions options);
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override;

 protected:
  // The way for the vehicle's reference point from `from` to `goal` (both for that point).
  virtual GroundPath MakePath(Autopilot& pilot, const GroundPose& from, const RouteGoal& goal, float radius,
                              const Obstacles& obstacles) = 0;

 private:
  bool Plan(Autopilot& pilot);
  std::string what_;
  RouteGoal goal_;
  PathDrive drive_;
  bool planned_ = false;
  int plans_ = 0;
};

// To a point (and a heading), around what stands in the way. `goal` is where the vehicle's
// origin should end.
class GoToTask : public PlannedDriveTask {
 public:
  GoToTask(std::string what, RouteGoal goal, DriveOptions options = {})
      : PlannedDriveTask(std::move(what), goal, options) {}

 protected:
  GroundPath MakePath(Autopilot& pilot, const GroundPose& from, const RouteGoal& goal, float radius,
                      const Obstacles& obstacles) override;
};

// Onto the nearest road, along the roads' centre lines, and off them to the goal.
class FollowRoadTask : public PlannedDriveTask {
 public:
  FollowRoadTask(std::string what, RouteGoal goal, DriveOptions options = {})
      : PlannedDriveTask(std::move(what), goal, options) {}

 protected:
  GroundPath MakePath(Autopilot& pilot, const GroundPose& from, const RouteGoal& goal, float radius,
                      const Obstacles& obstacles) override;
};

}  // namespace furrow
