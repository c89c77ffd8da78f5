#pragma once
// Hitching an implement: drive to a point a few metres out from the implement's nearest end,
// facing it, then creep straight into it until the vehicle has taken it (the game hitches an
// implement that the player's vehicle drives into).
#include <memory>

#include "autopilot/drive_tasks.h"
#include "platform/scene/handle.h"

namespace furrow {

class Transform;

class HitchTask : public AutopilotTask {
 public:
  HitchTask(std::string what, Ref<Transform> implement, DriveOptions options = {});
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override;

  // How fast the vehicle drives into the implement, m/s.
  static constexpr float kCreepSpeed = 1.0f;

 private:
  bool Hitched(Autopilot& pilot) const;
  bool PlanApproach(Autopilot& pilot);
  std::string what_;
  Ref<Transform> implement_;
  DriveOptions options_;
  std::unique_ptr<GoToTask> approach_;
  Vector2 touch_;        // the implement's middle, where the creep aims
  float creepLeft_ = 0;  // m the creep may still go
  Vector2 creepFrom_;
  int tries_ = 0;
  enum class Phase { Approach, Creep, Back } phase_ = Phase::Approach;
  float backLeft_ = 0;
};

}  // namespace furrow
