#include "autopilot/vehicle_switch_task.h"

#include "autopilot/autopilot.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {
// More presses than any roster has vehicles: the one wanted is not in it.
constexpr int kMaxPresses = 16;
}  // namespace

SwitchVehicleTask::SwitchVehicleTask(std::string what, Ref<Transform> vehicle, std::string buttonPath)
    : what_(std::move(what)), vehicle_(std::move(vehicle)), buttonPath_(std::move(buttonPath)) {}

TaskState SwitchVehicleTask::Frame(Autopilot& pilot) {
  const Transform* wanted = vehicle_.get();
  if (!wanted) return TaskState::Failed;
  const CarController* driven = pilot.Driven();
  if (driven && &driven->transform() == wanted) return TaskState::Done;
  // One press a frame: each press changes the driven vehicle at once.
  if (++presses_ > kMaxPresses) return TaskState::Failed;
  Autopilot::Press(pilot.world().FindByPath(buttonPath_));
  return TaskState::Running;
}

}  // namespace furrow
