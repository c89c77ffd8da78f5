/*
 * Building blocks for autopilot scripts: lookups of the game's UI and vehicle parts, conditions
 * and button finders for tasks, and the opening steps on the map. BeginOnTheMap registers the
 * standing orders that close cards and refill fuel, then queues the first tasks. The lookups yield
 * null or a neutral value when an object is missing, so the steps can be polled before the scene
 * is complete.
 */
#include "autopilot/script_steps.h"

#include "autopilot/drive_tasks.h"
#include "economy/game_ui.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

GameUI* HubOf(Autopilot& pilot) { return GameUI::manager.in(pilot.world()); }

int TutorialStep(Autopilot& pilot) { return PlayState::Statics(pilot.world()).currentTutorial; }

void CloseOpenCards(Autopilot& pilot) {
  GameUI* hub = HubOf(pilot);
  if (!hub) return;
  // Only cards showing in the hierarchy are dismissed, through the first button found among their
  // children.
  for (const std::vector<Ref<SceneObject>>* cards : {&hub->UITutorials, &hub->UIWarnings})
    for (const Ref<SceneObject>& card : *cards)
      if (SceneObject* c = card.get(); c && c->activeInHierarchy())
        if (Button* ok = c->GetComponentInChildren<Button>()) Autopilot::Press(&ok->sceneObject());
}

// A refill takes several calls: one presses pause, a later one finds the menu open and presses
// refill, and the following ones wait for the menu to close and the refilling to end. True comes
// back only when none of that is going on and the fuel has reached the threshold.
bool PauseMenuRefill::operator()(Autopilot& pilot) {
  static constexpr int kRefillPrice = 500;
  static constexpr const char* kPauseButton = "/Canvas/Panels/Pause";
  static constexpr const char* kRefillButton = "/Canvas/Pause Menu/Refill";
  GameUI* hub = HubOf(pilot);
  if (!hub) return false;
  SceneObject* pauseMenu = hub->gamePanels.puasedPanel.get();
  if (pauseMenu && pauseMenu->activeInHierarchy()) {
    // Clearing asked_ after a successful press keeps one request from buying fuel again on the
    // next call.
    if (asked_ && Autopilot::Press(pilot.world().FindByPath(kRefillButton))) asked_ = false;
    return false;
  }
  if (hub->refilling) return false;
  if (hub->fuelAmount >= below_) return true;
  // Pause is pressed only when the price can be paid (499 is not enough) and game time is running.
  if (hub->myMoney >= kRefillPrice && pilot.world().clock().timeScale > 0)
    asked_ = Autopilot::Press(pilot.world().FindByPath(kPauseButton));
  return false;
}

void BeginOnTheMap(Autopilot& pilot) {
  pilot.AddStandingOrder(CloseOpenCards);
  // The lambda owns the refill object and is mutable because asked_ has to last from one call to
  // the next.
  pilot.AddStandingOrder([refill = PauseMenuRefill(kLowFuel)](Autopilot& p) mutable { refill(p); });
  // A new game asks how to drive (a saved game resumes at once).
  Then<ActTask>(pilot, "choose the controls", [](Autopilot& p) {
    // Without the hub, the task tries again next frame.
    if (!HubOf(p)) return false;
    if (Autopilot::Press(p.world().FindByPath("/Canvas/Control Mode/Buttons"))) return true;
    return p.world().clock().timeScale > 0;
  });
  Then<WaitTask>(pilot, "the tutorial starts", [](Autopilot& p) { return TutorialStep(p) >= 0; },
                 "tutorial started", 5.0f);
}

const CarController* ControllerOf(const Ref<Transform>& vehicle) {
  const Transform* t = vehicle.get();
  return t ? t->sceneObject().GetComponent<CarController>() : nullptr;
}

const TrailerController* TrailerOf(const Ref<Transform>& trailer) {
  const Transform* t = trailer.get();
  return t ? t->sceneObject().GetComponent<TrailerController>() : nullptr;
}

// Zero stands for an empty trailer as well as for no trailer at all.
int TrailerLoad(const Ref<Transform>& trailer) {
  const TrailerController* c = TrailerOf(trailer);
  return c ? c->HarvestStatus : 0;
}

WaitTask::Until Hitched(FarmingComponentMode mode) {
  return [mode](Autopilot& p) {
    const CarController* car = p.Driven();
    // The rear connection must agree with the mode: Empty holds only with nothing connected, the
    // other modes only with something connected.
    return car && car->farmingComponentMode == mode && car->connectBack == (mode != FarmingComponentMode::Empty);
  };
}

// Takes a member pointer and resolves it on each call, so the button is read from whichever HUD
// exists at that moment.
PressTask::Find HudButton(Ref<SceneObject> VehicleGUI::*button) {
  return [button](Autopilot& p) -> SceneObject* {
    const GameUI* hub = HubOf(p);
    const VehicleGUI* hud = hub ? hub->vehicleGUI.get() : nullptr;
    return hud ? (hud->*button).get() : nullptr;
  };
}

// The pose is read when the task's turn comes, not when the script is laid out. For 10 m, the goal
// lies 10 m ahead with the same heading and a 5 m final straight. The text behind what is not
// copied here, so it must outlive the task, as a literal does.
std::unique_ptr<AutopilotTask> PullAway(const char* what, float metres) {
  return std::make_unique<LaterTask>(what, [what, metres](Autopilot& p) -> std::unique_ptr<AutopilotTask> {
    const VehicleReading v = p.ReadDriven();
    return std::make_unique<GoToTask>(what, RouteGoal{v.pose.position + v.pose.forward * metres, true,
                                                      v.pose.forward, metres / 2});
  });
}

}  // namespace furrow
