/*
 * Turns a goal into a path and the path into drive commands. PlannedDriveTask plans on its first
 * Frame from the vehicle's turning radius and the obstacles around it, and its subclasses'
 * MakePath picks a direct route or one along the roads. PathDrive then follows that path on each
 * physics step. The two meet in the stuck flag: Step raises it after a stall and a back-off, and
 * the next Frame plans again, until planning fails or the plans run out.
 */
#include "autopilot/drive_tasks.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot.h"
#include "autopilot/road_lines.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// Pushing this long without moving is stuck.
constexpr float kStallSeconds = 2.5f;
// Then it backs off this long.
constexpr float kBackOffSeconds = 2.0f;
// And gives up after this many plans.
constexpr int kMaxPlans = 6;

// The goal for the vehicle's reference point, from the goal for its origin.
RouteGoal ReferenceGoal(const VehicleReading& v, const RouteGoal& origin) {
  RouteGoal g = origin;
  // With no heading asked for, the straight line from the vehicle to the goal serves. An origin
  // goal of (0, 10) heading (0, 1) with the reference 1.5 m ahead becomes (0, 11.5).
  const Vector2 heading = origin.hasHeading ? Normalized(origin.heading) : Normalized(origin.point - v.pose.position);
  g.point = origin.point + heading * v.referenceAhead;
  return g;
}

FollowSettings SettingsOf(const DriveOptions& o) {
  FollowSettings s;
  s.cruiseSpeed = o.cruiseSpeed;
  s.endSpeed = o.endSpeed;
  s.arriveTolerance = o.arriveTolerance;
  return s;
}

}  // namespace

float PlanningRadius(const CarController& vehicle, float speed, float margin) {
  // The margin is a factor, not metres: a tightest radius of 4 m at 1.3 plans for 5.2 m.
  return ReadVehicle(vehicle).geometry.MinTurnRadius(speed) * margin;
}

Obstacles ObstaclesFor(World& world, const CarController& vehicle, float margin) {
  // The vehicle's extent in its own frame, from its solid boxes and those of an implement it
  // carries (a trailer runs on its own hitch and is left out).
  Transform& frame = vehicle.transform();
  // Starting values, so a vehicle without solid boxes still has a size.
  float halfWidth = 0.5f, front = 0.5f, back = -0.5f;
  auto take = [&](const SceneObject& object) {
    for (const BoxCollider* box : object.GetComponents<BoxCollider>()) {
      if (box->isTrigger) continue;
      // Only the centre is converted; the size is used as it stands, so boxes are expected to be
      // unscaled and in line with the vehicle.
      const Vector3 c = frame.InverseTransformPoint(object.transform().TransformPoint(box->center));
      halfWidth = std::max(halfWidth, std::fabs(c.x) + box->size.x / 2);
      front = std::max(front, c.z + box->size.z / 2);
      back = std::min(back, c.z - box->size.z / 2);
    }
  };
  take(vehicle.sceneObject());
  Transform* hitched = vehicle.connectedVehicle.get();
  // Being a direct child of the vehicle is what marks an implement as carried.
  if (hitched && hitched->parent() == &frame) take(hitched->sceneObject());
  const float reference = ReadVehicle(vehicle).referenceAhead;
  Obstacles o(world, halfWidth + margin);
  // Lengths behind and ahead of the reference point, each less the half width already given above.
  // With back -2, front 3, reference 1 and half width 1 they are 2 and 1.
  o.SetLength(reference - back - halfWidth, front - reference - halfWidth);
  o.Ignore(frame.root().sceneObject());
  if (hitched) o.Ignore(hitched->root().sceneObject());
  return o;
}

void PathDrive::Follow(GroundPath path) {
  follower_ = PathFollower(std::move(path), SettingsOf(options_));
  // Clearing the flag matters: left up, it would make every Frame plan again.
  stalled_ = backing_ = 0;
  stuck_ = false;
}

DriveCommand PathDrive::Step(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  if (!car) return DriveCommand::Hold();
  const float dt = pilot.world().clock().deltaTime();
  const VehicleReading v = ReadVehicle(*car);
  // Backing off comes before the follower, which is not stepped meanwhile. The flag rises only
  // when the time is up, so the new plan starts from where the vehicle ends.
  if (backing_ > 0) {
    backing_ -= dt;
    if (backing_ <= 0) stuck_ = true;
    return {0, -0.6f, false};
  }
  DriveCommand c = follower_.Step(v.state(), v.geometry);
  // Standing while the game holds the vehicle (a refill runs) is no getting stuck.
  const PlayState* hub = PlayState::manager.in(pilot.world());
  const bool held = hub && (hub->refilling || hub->StartMission || hub->fuelAmount == 0);
  // Only unbroken pushing counts: 2.4 s of it followed by one step at 0.3 m/s starts again from
  // zero.
  if (c.throttle > 0.3f && std::fabs(v.speed) < 0.2f && !follower_.arrived() && !held) stalled_ += dt;
  else stalled_ = 0;
  if (stalled_ > kStallSeconds) {
    stalled_ = 0;
    backing_ = kBackOffSeconds;
    pilot.Note("stuck: backing off to plan again");
  }
  return c;
}

PlannedDriveTask::PlannedDriveTask(std::string what, RouteGoal goal, DriveOptions options)
    : what_(std::move(what)), goal_(goal), drive_(options) {}

bool PlannedDriveTask::Plan(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  // The first plan counts too, so six allow five replans and the seventh call fails the task.
  // Without a vehicle nothing is counted.
  if (!car || ++plans_ > kMaxPlans) return false;
  const VehicleReading v = ReadVehicle(*car);
  const float radius = PlanningRadius(*car, drive_.options().turnSpeed, drive_.options().radiusMargin);
  // Built afresh for every plan, as things may have moved since the last one.
  const Obstacles obstacles = ObstaclesFor(pilot.world(), *car, drive_.options().clearance);
  GroundPath path = MakePath(pilot, v.state().reference, ReferenceGoal(v, goal_), radius, obstacles);
  if (path.empty()) return false;
  drive_.Follow(std::move(path));
  planned_ = true;
  return true;
}

TaskState PlannedDriveTask::Frame(Autopilot& pilot) {
  if (!planned_ || drive_.stuck()) {
    if (!Plan(pilot)) return TaskState::Failed;
  }
  return drive_.arrived() ? TaskState::Done : TaskState::Running;
}

// A physics step may come before the first Frame, when there is no path to follow yet.
DriveCommand PlannedDriveTask::Drive(Autopilot& pilot) { return planned_ ? drive_.Step(pilot) : DriveCommand::Hold(); }

GroundPath GoToTask::MakePath(Autopilot&, const GroundPose& from, const RouteGoal& goal, float radius,
                              const Obstacles& obstacles) {
  return PlanRoute(from, goal, radius, obstacles);
}

GroundPath FollowRoadTask::MakePath(Autopilot& pilot, const GroundPose& from, const RouteGoal& goal, float radius,
                                    const Obstacles& obstacles) {
  const GroundPath road = RoadsOf(pilot.world()).Route(from.position, goal.point);
  // Under a metre of road is not worth joining, so the way goes straight to the goal.
  if (road.length() < 1) return PlanRoute(from, goal, radius, obstacles);
  // Onto the road facing along the route, along it (around whatever stands on it), and off it
  // to the goal.
  const GroundPath on = PlanRoute(from, {road.front(), true, road.DirectionAt(0)}, radius, obstacles);
  const GroundPath along = RepairPath(road, radius, obstacles);
  // Starts in the road's final direction, so that this leg continues the last one without a kink.
  const GroundPath off = PlanRoute({road.back(), road.DirectionAt(road.length())}, goal, radius, obstacles);
  // One missing leg drops the whole way, and the empty path makes Plan fail the task.
  if (on.empty() || along.empty() || off.empty()) return {};
  GroundPath path = on;
  path.Append(along);
  path.Append(off);
  return path;
}

}  // namespace furrow
