/*
 * Per-frame steps of tasks that keep their state between calls: a button looked up afresh each
 * time, a task built on first use, and a timed wait.
 */
#include "autopilot/hud_tasks.h"

#include "autopilot/autopilot.h"
#include "platform/scene/world.h"

namespace furrow {

PressTask::PressTask(std::string what, std::string path)
    : what_(std::move(what)), find_([path = std::move(path)](Autopilot& pilot) {
        return pilot.world().FindByPath(path);
      }) {}

TaskState PressTask::Frame(Autopilot& pilot) {
  return Autopilot::Press(find_(pilot)) ? TaskState::Done : TaskState::Running;
}

TaskState LaterTask::Frame(Autopilot& pilot) {
  if (!task_) task_ = make_(pilot);
  return task_ ? task_->Frame(pilot) : TaskState::Failed;
}

TaskState WaitTask::Frame(Autopilot& pilot) {
  // The clock starts at the first frame, so time before the task's turn does not count.
  if (started_ < 0) started_ = pilot.Now();
  // Tested before the timeout, so a condition that comes true late still wins.
  if (until_(pilot)) {
    if (!milestone_.empty()) pilot.Mark(milestone_);
    return TaskState::Done;
  }
  if (timeout_ > 0 && pilot.Now() - started_ > timeout_) return TaskState::Failed;
  return TaskState::Running;
}

}  // namespace furrow
