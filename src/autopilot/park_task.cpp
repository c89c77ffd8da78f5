/*
 * Works out where the vehicle must stop for what it tows to stand on the place, then hands the
 * driving to a road-following or direct drive task. The goal is computed once, on the first Frame,
 * and both Frame and Drive forward to the task made there. Until then Drive holds the vehicle
 * still.
 */
#include "autopilot/park_task.h"

#include "autopilot/autopilot.h"
#include "autopilot/road_lines.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {
// The straight before the place, beyond the trailer's length, m.
constexpr float kStraightIn = 12;
}  // namespace

Vector2 PlaceMiddle(const SceneObject& place) {
  // The first trigger box wins; solid boxes are passed over.
  for (const BoxCollider* box : place.GetComponents<BoxCollider>())
    if (box->isTrigger) return OnGround(place.transform().TransformPoint(box->center));
  return OnGround(place.transform().position());
}

ParkTowedTask::ParkTowedTask(std::string what, Ref<SceneObject> place, Approach approach, DriveOptions options)
    : what_(std::move(what)), place_(std::move(place)), approach_(approach), options_(options) {}

TaskState ParkTowedTask::Frame(Autopilot& pilot) {
  // Planned once: a place or trailer that moves afterwards does not shift the goal.
  if (!drive_) {
    const CarController* car = pilot.Driven();
    const SceneObject* place = place_.get();
    if (!car || !place) return TaskState::Failed;
    const Vector2 middle = PlaceMiddle(*place);
    // From the road, the heading points from the nearest road point to the place, so the vehicle
    // leaves the road straight towards it.
    const Vector2 heading = approach_ == Approach::FromRoad
                                ? Normalized(middle - RoadsOf(pilot.world()).Nearest(middle))
                                : Normalized(OnGround(place->transform().forward()));
    // The trailer rides this far behind the vehicle's origin.
    const Transform* towed = car->connectedVehicle.get();
    const float behind =
        towed ? Vector2::Distance(OnGround(towed->position()), OnGround(car->transform().position())) : 0;
    // The vehicle overshoots the middle by the trailer's distance. With a trailer 6 m behind, it
    // stops 6 m past the middle after an 18 m straight, which therefore begins 12 m before the
    // middle.
    const RouteGoal goal{middle + heading * behind, true, heading, behind + kStraightIn};
    if (approach_ == Approach::FromRoad) drive_ = std::make_unique<FollowRoadTask>(what_, goal, options_);
    else drive_ = std::make_unique<GoToTask>(what_, goal, options_);
  }
  return drive_->Frame(pilot);
}

DriveCommand ParkTowedTask::Drive(Autopilot& pilot) { return drive_ ? drive_->Drive(pilot) : DriveCommand::Hold(); }

}  // namespace furrow
