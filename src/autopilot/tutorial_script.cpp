#include "autopilot/tutorial_script.h"

#include <memory>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "autopilot/hitch_task.h"
#include "autopilot/hud_tasks.h"
#include "economy/game_ui.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

GameUI* Hub(Autopilot& pilot) { return GameUI::manager.in(pilot.world()); }

int Step(Autopilot& pilot) { return PlayState::Statics(pilot.world()).currentTutorial; }

// A player reads a card and closes it with its own button.
void CloseOpenCards(Autopilot& pilot) {
  GameUI* hub = Hub(pilot);
  if (!hub) return;
  for (const std::vector<Ref<SceneObject>>* cards : {&hub->UITutorials, &hub->UIWarnings})
    for (const Ref<SceneObject>& card : *cards)
      if (SceneObject* c = card.get(); c && c->activeInHierarchy())
        if (Button* ok = c->GetComponentInChildren<Button>()) Autopilot::Press(&ok->sceneObject());
}

// Before the tank runs dry, a refill from the pause menu (500 money, five seconds standing).
class RefuelWhenLow {
 public:
  void operator()(Autopilot& pilot) {
    GameUI* hub = Hub(pilot);
    if (!hub) return;
    SceneObject* pauseMenu = hub->gamePanels.puasedPanel.get();
    if (pauseMenu && pauseMenu->activeInHierarchy()) {
      // The menu is open: the refill, if it was us who opened it.
      if (asked_ && Autopilot::Press(pilot.world().FindByPath(kRefillButton))) asked_ = false;
      return;
    }
    if (hub->fuelAmount < kLowFuel && !hub->refilling && hub->myMoney >= kRefillPrice &&
        pilot.world().clock().timeScale > 0)
      asked_ = Autopilot::Press(pilot.world().FindByPath(kPauseButton));
  }

 private:
  static constexpr float kLowFuel = 0.08f;
  static constexpr int kRefillPrice = 500;
  static constexpr const char* kPauseButton = "/Canvas/Panels/Pause";
  static constexpr const char* kRefillButton = "/Canvas/Pause Menu/Refill";
  bool asked_ = false;
};

template <class T, class... Args>
void Then(Autopilot& pilot, Args&&... args) {
  pilot.Add(std::make_unique<T>(std::forward<Args>(args)...));
}

Ref<Transform> TutorialObject(Autopilot& pilot, Ref<Transform> TutorialObjects::*which) {
  GameUI* hub = Hub(pilot);
  return hub ? hub->tutorialObjects.*which : Ref<Transform>();
}

// Hitches the tutorial implement `which` once the task runs (the hub is there by then).
class HitchTutorialImplement : public AutopilotTask {
 public:
  HitchTutorialImplement(std::string what, Ref<Transform> TutorialObjects::*which) : what_(std::move(what)), which_(which) {}
  std::string Describe() const override { return what_; }
  TaskState Frame(Autopilot& pilot) override {
    if (!task_) task_ = std::make_unique<HitchTask>(what_, TutorialObject(pilot, which_));
    return task_->Frame(pilot);
  }
  DriveCommand Drive(Autopilot& pilot) override { return task_ ? task_->Drive(pilot) : DriveCommand::Hold(); }

 private:
  std::string what_;
  Ref<Transform> TutorialObjects::*which_;
  std::unique_ptr<HitchTask> task_;
};

}  // namespace

void AddTutorialScript(Autopilot& pilot) {
  pilot.AddStandingOrder(CloseOpenCards);
  pilot.AddStandingOrder(RefuelWhenLow());

  // A new game asks how to drive (a saved game resumes at once).
  Then<ActTask>(pilot, "choose the controls", [](Autopilot& p) {
    GameUI* hub = Hub(p);
    if (!hub) return false;
    if (Autopilot::Press(p.world().FindByPath("/Canvas/Control Mode/Buttons"))) return true;
    return p.world().clock().timeScale > 0;
  });
  Then<WaitTask>(pilot, "the tutorial starts", [](Autopilot& p) { return Step(p) == 0; }, "tutorial started", 5.0f);
  Then<HitchTutorialImplement>(pilot, "hitch the plow", &TutorialObjects::plow);
  Then<WaitTask>(pilot, "the plow is on", [](Autopilot& p) {
    const CarController* car = p.Driven();
    return car && car->farmingComponentMode == FarmingComponentMode::Plow;
  }, "plow hitched", 1.0f);
}

}  // namespace furrow
