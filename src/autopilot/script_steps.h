#pragma once
// The pieces the autopilot's scripts share: reading the hub and the tutorial step, the
// standing orders every script gives (close message cards, refill before the tank runs dry),
// and the small waits and presses the scripts are written from.
#include <memory>
#include <string>
#include <utility>

#include "autopilot/autopilot.h"
#include "autopilot/hud_tasks.h"
#include "platform/scene/handle.h"
#include "play/game_types.h"

namespace furrow {

class CarController;
class GameUI;
class SceneObject;
class TrailerController;
class Transform;
class VehicleGUI;

GameUI* HubOf(Autopilot& pilot);
// The tutorial's step now.
int TutorialStep(Autopilot& pilot);

// A player reads a card and closes it with its own button.
void CloseOpenCards(Autopilot& pilot);

// Fuel from the pause menu's refill (500 money, five seconds standing): pauses when the tank is
// below `below`, presses the refill in the menu it opened. True once the tank is above it.
class PauseMenuRefill {
 public:
  explicit PauseMenuRefill(float below) : below_(below) {}
  bool operator()(Autopilot& pilot);

 private:
  float below_;
  bool asked_ = false;
};

// Before the tank runs dry.
inline constexpr float kLowFuel = 0.08f;
// Metres driven straight on after leaving an implement.
inline constexpr float kPullAway = 8;
inline constexpr const char* kChangeVehicleButton = "/Canvas/Panels/Controls/Change Vehicle";

// The opening every script on the map plays: the cards closed and the tank kept up as standing
// orders, the control mode chosen (a new game asks), and the tutorial's first step waited for.
void BeginOnTheMap(Autopilot& pilot);

template <class T, class... Args>
void Then(Autopilot& pilot, Args&&... args) {
  pilot.Add(std::make_unique<T>(std::forward<Args>(args)...));
}

const CarController* ControllerOf(const Ref<Transform>& vehicle);
// The trailer's running gear at `trailer`, or nullptr; its load, 0 without one.
const TrailerController* TrailerOf(const Ref<Transform>& trailer);
int TrailerLoad(const Ref<Transform>& trailer);

// The driven vehicle has `mode` hitched (or nothing, for Empty).
WaitTask::Until Hitched(FarmingComponentMode mode);
// One of the driving HUD's buttons (start work, stop work, detach).
PressTask::Find HudButton(Ref<SceneObject> VehicleGUI::*button);
// Straight ahead for `metres`: away from an implement just left, before anything is planned
// round it.
std::unique_ptr<AutopilotTask> PullAway(const char* what, float metres);

}  // namespace furrow
