#pragma once
// Parking so that what the vehicle tows stands on a place: the towed trailer's middle on the
// middle of the place's trigger box. Beside a machine (a combine's unloading spot runs along
// the combine) the vehicle comes in from behind the place, driving the way the place faces; far
// away (the sell place) it goes along the roads and comes in from the nearest road. Either way
// the last stretch is straight, so that the trailer runs lined up behind.
#include "autopilot/drive_tasks.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

class ParkTowedTask : public AutopilotTask {
 public:
  enum class Approach { AlongPlace, FromRoad };
  ParkTowedTask(std::string what, Ref<SceneObject> place, Approach approach = Approach::AlongPlace,
                DriveOptions options = {});
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override;

 private:
  std::string what_;
  Ref<SceneObject> place_;
  Approach approach_;
  DriveOptions options_;
  std::unique_ptr<PlannedDriveTask> drive_;
};

// The middle of an object's trigger box (or the object's own place), on the ground.
Vector2 PlaceMiddle(const SceneObject& place);

}  // namespace furrow
