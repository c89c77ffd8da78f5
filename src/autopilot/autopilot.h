#pragma once
// The autopilot: drives the player's vehicle through the driver's inputs only, exactly as a
// player at the keyboard would (the "Horizontal" and "Vertical" axes and the space bar), and
// presses the HUD's buttons where a player would. It never moves a vehicle itself. It runs a
// list of tasks one after the other (autopilot_task.h) and keeps a timeline of milestones with
// the game time at which each was reached.
//
// Bots, tests and a player-assist feature give it tasks; `--autoplay NAME` gives it a whole
// script (autoplay.h).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/autopilot_task.h"
#include "autopilot/vehicle_reading.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"

namespace furrow {

class CarController;
class SceneObject;
class Transform;

struct Milestone {
  std::string name;
  float gameTime = 0;  // seconds of game time since the autopilot started
};

class Autopilot : public Component {
 public:
  // Milestones and task changes also go to stdout (the log always has them).
  bool printTimeline = false;
  // The vehicle to drive in a world without a roster (a test ground); with a roster the
  // autopilot drives whichever vehicle the player drives.
  Ref<CarController> vehicle;
  // Checks run every frame beside the tasks (refuelling, closing message cards).
  using StandingOrder = std::function<void(Autopilot&)>;

  void Add(std::unique_ptr<AutopilotTask> task);
  void AddStandingOrder(StandingOrder order) { orders_.push_back(std::move(order)); }

  // The vehicle the player drives now, or nullptr.
  CarController* Driven() const;
  VehicleReading ReadDriven() const;

  // Presses the button on `object` as a finger would: nothing while it is hidden.
  static bool Press(SceneObject* object);
  bool Press(std::string_view path);

  void Mark(std::string name);
  // A line in the log (what a task had to do about something).
  void Note(const std::string& line) const;
  const std::vector<Milestone>& timeline() const { return timeline_; }
  bool HasMilestone(std::string_view name) const;
  // Game time since the autopilot started, s.
  float Now() const;

  bool finished() const { return tasks_.empty() && started_; }
  bool failed() const { return failed_; }
  std::string currentTask() const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

  static void Declare(Declaration<Autopilot>& d);

 private:
  void Say(const std::string& line) const;
  void Release();
  std::deque<std::unique_ptr<AutopilotTask>> tasks_;
  std::vector<StandingOrder> orders_;
  std::vector<Milestone> timeline_;
  float startTime_ = 0;
  bool started_ = false;
  bool failed_ = false;
  bool announced_ = false;  // the current task has been announced
  bool holding_ = false;    // the keys are the autopilot's
};

}  // namespace furrow
