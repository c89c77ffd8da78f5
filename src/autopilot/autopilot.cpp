/*
 * Runs a queue of tasks that play the game through input overrides and HUD buttons. Update asks
 * the front task each frame whether it is running, done or failed and pops it when done;
 * FixedUpdate asks the same task for a DriveCommand and writes it to the axes and the space bar.
 * Those inputs stay held until Release, which follows a failure, an emptied queue or a disable. A
 * failure is final for the tasks, while the standing orders go on running.
 */
#include "autopilot/autopilot.h"

#include <cmath>
#include <cstdio>

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/driven_vehicle.h"

namespace furrow {

namespace {

std::string Seconds(float t) {
  char text[32];
  // The fixed width lines up the timeline's times: 12.34 becomes "   12.3 s".
  std::snprintf(text, sizeof text, "%7.1f s", static_cast<double>(t));
  return text;
}

}  // namespace

void Autopilot::Add(std::unique_ptr<AutopilotTask> task) { tasks_.push_back(std::move(task)); }

// The roster on the hub's object wins; `vehicle` serves when there is no hub, no roster or nothing
// driven in it.
CarController* Autopilot::Driven() const {
  if (const PlayState* hub = PlayState::manager.in(world()))
    if (const DrivenVehicle* roster = hub->sceneObject().GetComponent<DrivenVehicle>())
      if (CarController* driven = roster->DrivenController()) return driven;
  return vehicle.get();
}

VehicleReading Autopilot::ReadDriven() const {
  const CarController* driven = Driven();
  return driven ? ReadVehicle(*driven) : VehicleReading{};
}

bool Autopilot::Press(SceneObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  Button* button = object->GetComponent<Button>();
  if (!button || !button->isActiveAndEnabled() || !button->interactable) return false;
  button->Click();
  return true;
}

bool Autopilot::Press(std::string_view path) { return Press(world().FindByPath(path)); }

float Autopilot::Now() const { return static_cast<float>(world().clock().time) - startTime_; }

void Autopilot::Say(const std::string& line) const {
  log::Info("autopilot: " + line);
  if (printTimeline) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void Autopilot::Note(const std::string& line) const { log::Info("autopilot: " + Seconds(Now()) + "  " + line); }

void Autopilot::Mark(std::string name) {
  // A name is kept once, with the time it was first reached.
  if (HasMilestone(name)) return;
  Say(Seconds(Now()) + "  " + name);
  timeline_.push_back({std::move(name), Now()});
}

bool Autopilot::HasMilestone(std::string_view name) const {
  for (const Milestone& m : timeline_)
    if (m.name == name) return true;
  return false;
}

std::string Autopilot::currentTask() const { return tasks_.empty() ? "" : tasks_.front()->Describe(); }

void Autopilot::Start() {
  startTime_ = static_cast<float>(world().clock().time);
  started_ = true;
}

void Autopilot::Update() {
  for (const StandingOrder& order : orders_) order(*this);
  // Several quick tasks (button presses, checks) may finish in one frame.
  for (int quick = 0; quick < 8 && !tasks_.empty() && !failed_; ++quick) {
    // At most eight tasks finish in a frame; a ninth waits for the next. The reference is to the
    // task itself, not its queue slot, so it survives Frame adding more tasks.
    AutopilotTask& task = *tasks_.front();
    if (!announced_) {
      log::Info("autopilot: " + Seconds(Now()) + "  task: " + task.Describe());
      announced_ = true;
    }
    const TaskState state = task.Frame(*this);
    if (state == TaskState::Running) break;
    if (state == TaskState::Failed) {
      // The failed task stays at the front, so currentTask() still names it and finished() stays
      // false.
      failed_ = true;
      Say(Seconds(Now()) + "  gave up: " + task.Describe());
      Release();
      break;
    }
    tasks_.pop_front();
    announced_ = false;
  }
  if (tasks_.empty() && holding_) Release();
}

void Autopilot::FixedUpdate() {
  if (tasks_.empty() || failed_) return;
  DriveCommand command = tasks_.front()->Drive(*this);
  // The hub drives the player's vehicle from the keyboard only in its keyboard mode; a
  // driving key switches it there (a finger on the screen switches it back), so tap the brake.
  if (const PlayState* hub = PlayState::manager.in(world()); hub && hub->controlMode != ControlMode::simple)
    command.brake = true;
  Input& input = world().input();
  input.OverrideAxis("Horizontal", command.steer);
  // Braking wins over throttle: a command with throttle 0.8 and the brake on gives a Vertical of 0
  // with Space down.
  input.OverrideAxis("Vertical", command.brake ? 0.0f : command.throttle);
  input.SetKey(Key::Space, command.brake);
  holding_ = true;
}

void Autopilot::Release() {
  Input& input = world().input();
  // NAN lifts the override, where 0 would go on holding the axis centred.
  input.OverrideAxis("Horizontal", NAN);
  input.OverrideAxis("Vertical", NAN);
  input.SetKey(Key::Space, false);
  holding_ = false;
}

void Autopilot::OnDisable() {
  // Without this the last command would stay on the inputs, since a disabled autopilot takes no
  // further steps to replace it.
  if (holding_) Release();
}

void Autopilot::Declare(Declaration<Autopilot>& d) {
  d.Field("printTimeline", &Autopilot::printTimeline).Field("vehicle", &Autopilot::vehicle);
}

}  // namespace furrow
