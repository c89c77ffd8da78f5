#pragma once
// Parking so that what the vehicle tows stands on a place: the towed trailer's middle on the
// middle of the place's trigger box, lined up with the place (a combine's unloading spot runs
// along the combine). The vehicle comes in from behind the place, driving the way it faces, and
// stops with the trailer inside.
#include "autopilot/drive_tasks.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

class ParkTowedTask : public AutopilotTask {
 public:
  ParkTowedTask(std::string what, Ref<SceneObject> place, DriveOptions options = {});
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override;

 private:
  std::string what_;
  Ref<SceneObject> place_;
  DriveOptions options_;
  std::unique_ptr<GoToTask> drive_;
};

// The middle of an object's trigger box (or the object's own place), on the ground.
Vector2 PlaceMiddle(const SceneObject& place);

}  // namespace furrow
