#pragma once
// Changing to another vehicle of the roster as a player does: the HUD's change-vehicle button,
// pressed until the vehicle wanted is the one driven (the roster goes round in its order).
#include "autopilot/autopilot_task.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;
class Transform;

class SwitchVehicleTask : public AutopilotTask {
 public:
  SwitchVehicleTask(std::string what, Ref<Transform> vehicle, std::string buttonPath);
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;

 private:
  std::string what_;
  Ref<Transform> vehicle_;
  std::string buttonPath_;
  int presses_ = 0;
};

}  // namespace furrow
