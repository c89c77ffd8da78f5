#pragma once
// The tasks that drive nowhere: pressing a HUD button as a player would, waiting until
// something holds (standing still, brakes on), and noting a milestone when it does.
#include <functional>
#include <memory>
#include <string>

#include "autopilot/autopilot_task.h"

namespace furrow {

class SceneObject;

// Presses the button found by `find` once it is shown; done after the press.
class PressTask : public AutopilotTask {
 public:
  using Find = std::function<SceneObject*(Autopilot&)>;
  PressTask(std::string what, Find find) : what_(std::move(what)), find_(std::move(find)) {}
  // The button at a scene path.
  PressTask(std::string what, std::string path);
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;

 private:
  std::string what_;
  Find find_;
};

// Waits, brakes on, until `until` holds; then notes `milestone` (when not empty). Fails when
// `until` has not held after `timeout` seconds of game time (never, when not positive).
class WaitTask : public AutopilotTask {
 public:
  using Until = std::function<bool(Autopilot&)>;
  WaitTask(std::string what, Until until, std::string milestone = {}, float timeout = 0)
      : what_(std::move(what)), until_(std::move(until)), milestone_(std::move(milestone)), timeout_(timeout) {}
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override;

 private:
  std::string what_;
  Until until_;
  std::string milestone_;
  float timeout_;
  float started_ = -1;
};

// A task made only when its turn comes, from what the world is like then.
class LaterTask : public AutopilotTask {
 public:
  using Make = std::function<std::unique_ptr<AutopilotTask>(Autopilot&)>;
  LaterTask(std::string what, Make make) : what_(std::move(what)), make_(std::move(make)) {}
  std::string Describe() const override { return task_ ? task_->Describe() : what_; }
  TaskState Frame(Autopilot& pilot) override;
  DriveCommand Drive(Autopilot& pilot) override { return task_ ? task_->Drive(pilot) : DriveCommand::Hold(); }

 private:
  std::string what_;
  Make make_;
  std::unique_ptr<AutopilotTask> task_;
};

// Runs `action` once (a player operation, a choice) and is done.
class ActTask : public AutopilotTask {
 public:
  using Action = std::function<bool(Autopilot&)>;  // false: not yet possible, try next frame
  ActTask(std::string what, Action action) : what_(std::move(what)), action_(std::move(action)) {}
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override { return action_(pilot) ? TaskState::Done : TaskState::Running; }

 private:
  std::string what_;
  Action action_;
};

}  // namespace furrow
