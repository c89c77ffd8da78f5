#include "autopilot/park_task.h"

#include "autopilot/autopilot.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "vehicle/car_controller.h"

namespace furrow {

Vector2 PlaceMiddle(const SceneObject& place) {
  for (const BoxCollider* box : place.GetComponents<BoxCollider>())
    if (box->isTrigger) return OnGround(place.transform().TransformPoint(box->center));
  return OnGround(place.transform().position());
}

ParkTowedTask::ParkTowedTask(std::string what, Ref<SceneObject> place, DriveOptions options)
    : what_(std::move(what)), place_(std::move(place)), options_(options) {}

TaskState ParkTowedTask::Frame(Autopilot& pilot) {
  if (!drive_) {
    const CarController* car = pilot.Driven();
    const SceneObject* place = place_.get();
    if (!car || !place) return TaskState::Failed;
    const Vector2 heading = Normalized(OnGround(place->transform().forward()));
    // The trailer rides this far behind the vehicle's origin.
    const Transform* towed = car->connectedVehicle.get();
    const float behind =
        towed ? Vector2::Distance(OnGround(towed->position()), OnGround(car->transform().position())) : 0;
    // A long straight in, so that the trailer runs lined up behind.
    drive_ = std::make_unique<GoToTask>(
        what_, RouteGoal{PlaceMiddle(*place) + heading * behind, true, heading, behind + 12}, options_);
  }
  return drive_->Frame(pilot);
}

DriveCommand ParkTowedTask::Drive(Autopilot& pilot) { return drive_ ? drive_->Drive(pilot) : DriveCommand::Hold(); }

}  // namespace furrow
