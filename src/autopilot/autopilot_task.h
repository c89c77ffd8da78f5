#pragma once
// One thing the autopilot does: drive somewhere, hitch an implement, work a field, press a
// button, wait for something. The autopilot runs its tasks one after the other.
#include <string>

#include "autopilot/steering_law.h"

namespace furrow {

class Autopilot;

enum class TaskState { Running, Done, Failed };

class AutopilotTask {
 public:
  virtual ~AutopilotTask() = default;
  // For the log: what the task does.
  virtual std::string Describe() const = 0;
  // Once a frame, also while the game is paused: the task's buttons and checks.
  virtual TaskState Frame(Autopilot&) { return TaskState::Running; }
  // Every physics step while the task runs: what the driver's hands and feet do.
  virtual DriveCommand Drive(Autopilot&) { return DriveCommand::Hold(); }
};

}  // namespace furrow
