#include "autopilot/autoplay.h"

#include <memory>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "autopilot/errands_script.h"
#include "autopilot/hud_tasks.h"
#include "autopilot/script_steps.h"
#include "autopilot/tutorial_script.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

constexpr const char* kPilotName = "Autopilot";
constexpr const char* kControlChoice = "/Canvas/Control Mode/Buttons";

AutoplayState StateOf(World& world) {
  const SceneObject* object = world.FindByName(kPilotName, true);
  const Autopilot* pilot = object ? object->GetComponent<Autopilot>() : nullptr;
  // The map was left or reloaded: nobody plays on.
  if (!pilot || pilot->failed()) return AutoplayState::GaveUp;
  return pilot->finished() ? AutoplayState::Done : AutoplayState::Playing;
}


// Round the ring road, lap after lap: one goal on each of its eight sides, passed at speed.
void AddRoadLoop(Autopilot& pilot, int laps) {
  static constexpr Vector2 kRing[] = {{-200, -260}, {200, -260}, {320, -150}, {320, 150},
                                      {200, 260},   {-200, 260}, {-320, 150}, {-320, -150}};
  DriveOptions rolling;
  rolling.cruiseSpeed = 9;
  rolling.endSpeed = 6;
  for (int lap = 1; lap <= laps; ++lap)
    for (Vector2 goal : kRing)
      pilot.Add(std::make_unique<FollowRoadTask>("round the ring, lap " + std::to_string(lap), RouteGoal{goal}, rolling));
}

// To the verge beside the avenue's crossing with the valley road (its lights), and there to
// stand and watch.
void AddJunctionWatch(Autopilot& pilot) {
  pilot.Add(std::make_unique<FollowRoadTask>("to the crossing's verge", RouteGoal{{-18, -16}, true, {0.8f, 0.6f}}));
  pilot.Add(std::make_unique<WaitTask>("watch the crossing", [](Autopilot&) { return false; }));
}

}  // namespace

std::optional<Autoplay> FindAutoplay(const std::string& name, std::string& error) {
  std::function<void(Autopilot&)> script;
  if (name == "tutorial") {
    script = AddTutorialScript;
  } else if (name == "errands") {
    script = AddErrandsScript;
  } else if (name == "roadloop") {
    script = [](Autopilot& pilot) {
      pilot.Add(std::make_unique<PressTask>("choose the controls", kControlChoice));
      pilot.AddStandingOrder(CloseOpenCards);
      // Fuel from the pause menu whenever the tank runs low (while the money lasts).
      pilot.AddStandingOrder([refill = PauseMenuRefill(0.1f)](Autopilot& p) mutable { refill(p); });
      AddRoadLoop(pilot, 8);
    };
  } else if (name == "junction") {
    script = [](Autopilot& pilot) {
      pilot.Add(std::make_unique<PressTask>("choose the controls", kControlChoice));
      pilot.AddStandingOrder(CloseOpenCards);
      AddJunctionWatch(pilot);
    };
  } else {
    error = "no such automatic player (there are: tutorial, errands, roadloop, junction)";
    return std::nullopt;
  }
  Autoplay play;
  play.scene = "GameMap";
  play.start = [script](World& world) {
    Autopilot& pilot = world.CreateObject(kPilotName).AddComponent<Autopilot>();
    pilot.printTimeline = true;
    script(pilot);
  };
  play.state = StateOf;
  return play;
}

}  // namespace furrow
