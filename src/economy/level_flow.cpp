// The hub's level flow: pause and resume, the pause menu's refill, the mission flag and the
// map, the choices of controls and seed, and the scene changes behind a fade and the loading
// bar. Time stands still while paused (time scale 0), and so does every timer of the game.
#include "economy/advertising.h"
#include "economy/field_reading.h"
#include "economy/game_ui.h"
#include "economy/shown.h"
#include "platform/audio/audio_service.h"
#include "platform/render/animator.h"
#include "platform/render/blur_effect.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicles/vehicle_gui.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

constexpr int kPauseRefillPrice = 500;
constexpr float kFadeSeconds = 1.5f;
constexpr float kLoadDelaySeconds = 0.4f;
constexpr int kMenuScene = 0;

// Bought fields among those tagged "Farm"; a tagged object without a field is not one.
int UnlockedFarms(const World& world) {
  int count = 0;
  for (const SceneObject* object : world.FindAllWithTag("Farm"))
    if (const Ref<FarmGround> field = FindNamed<FarmGround>(*object); field && FieldUnlocked(*field)) ++count;
  return count;
}

}  // namespace

void GameUI::PuasedLevel() {
  if (Text* label = SavedUI.get()) {
    label->text = "SAVE GAME";
    if (const Transform* holder = label->transform().parent())
      if (Button* save = holder->sceneObject().GetComponent<Button>()) save->interactable = true;
  }
  SetMasterVolume(0);
  SetShown(gamePanels.puasedPanel, true);
  SetShown(gamePanels.controlButtons, false);
  SetBlur(true);
  WritePauseStatistics();
  world().clock().timeScale = 0;
}

void GameUI::WritePauseStatistics() {
  if (Text* farms = farmCountsUI.get()) farms->text = "FARMS: " + std::to_string(UnlockedFarms(world()));
  if (Text* kept = animalCountsUI.get())
    kept->text = "ANIMALS: " + std::to_string(animals.cows + animals.chikens + animals.sheeps);
  if (const VehicleGUI* roster = vehicleGUI.get())
    if (Text* vehicles = vehicleCountsUI.get()) vehicles->text = "VEHICLES: " + std::to_string(roster->vehciles.size());
}

void GameUI::ResumeLevel() {
  RestoreVolume();
  SetShown(gamePanels.controlModePanel, false);
  SetShown(gamePanels.puasedPanel, false);
  SetShown(gamePanels.controlButtons, true);
  SetBlur(false);
  world().clock().timeScale = 1;
}

// Unlike the in-game refill, this one keeps a double refill's half-rate burn.
void GameUI::RefillPauseLevel() {
  if (myMoney < kPauseRefillPrice) {
    SetShown(gamePanels.noMoneyPanel, true);
    return;
  }
  myMoney -= kPauseRefillPrice;
  ResumeLevel();
  refilling = true;
}

void GameUI::TapToStart() {
  world().clock().timeScale = 1;
  RestoreVolume();
}

void GameUI::StartCurrentMission() { StartMission = true; }

// Back to play without the sound: the mission's own screen decides about that.
void GameUI::CancelCurrentMission() {
  StartMission = false;
  SetShown(gamePanels.puasedPanel, false);
  SetShown(gamePanels.controlButtons, true);
  SetBlur(false);
  world().clock().timeScale = 1;
}

void GameUI::ShowMap(bool active) { ShowingMap = active; }

void GameUI::SelectControlMode(std::string mode) {
  SettingsStore* store = world().Service<SettingsStore>();
  if (mode == "WheelSteer" || mode == "Buttons" || mode == "Accel") {
    ShowControlSet(mode);
    if (store) store->SetString(store_keys::kControlMode, mode);
  } else if (mode.empty()) {
    ShowControlSet("Buttons");
  }
  // A new game (no step stored) starts the tutorial with its first card.
  int& step = Statics(world()).currentTutorial;
  step = store ? store->GetInt(store_keys::kCurrentTutorial, -1) : -1;
  if (step == -1) {
    ShowTutorial(0);
    step += 1;
  }
  ResumeLevel();
}

void GameUI::SelectSeedType(int current) {
  const VehicleGUI* roster = vehicleGUI.get();
  if (!roster || !roster->target) return;
  if (CarController* car = roster->target->sceneObject().GetComponent<CarController>()) car->seedType = current;
}

void GameUI::VideoAdsTest() {
  if (Advertising* ads = FindAdvertising(world())) {
    ads->SetVideoAds(1);
    ads->RewardedVideoAdShow();
  }
}

void GameUI::LoadedLevel(int number) { world().scenes().LoadScene(number); }

void GameUI::RestLevel() {
  world().clock().timeScale = 1;
  if (FadeBackGround) FadeBackGround->SetBool("FadeOut", true);
  StartTask(LoadLevelGame(kFadeSeconds, world().scenes().activeSceneIndex()));
}

void GameUI::MenuLevel() {
  world().clock().timeScale = 1;
  if (FadeBackGround) FadeBackGround->SetBool("FadeOut", true);
  if (Advertising* ads = FindAdvertising(world())) ads->InterstitialShowAd();
  StartTask(LoadLevelGame(kFadeSeconds, kMenuScene));
}

Task GameUI::LoadLevelGame(float waitTime, int number) {
  co_await WaitForSeconds(waitTime);
  StartTask(LoadLevelAsync(number));
}

// The new scene waits at 0.9 until the hub's update has run the loading bar past the
// progress; then it replaces the map, and this task ends with the hub.
// (The wait reads the hub's own field: g++ 12 destroys a lambda made inside a co_await
// expression twice, so a shared handle captured by value there loses a reference too many.)
Task GameUI::LoadLevelAsync(int number) {
  co_await WaitForSeconds(kLoadDelaySeconds);
  StartHeldLoad(number);
  co_await WaitUntil([this] { return sceneLoadingOperation->isDone; });
}

void GameUI::StartHeldLoad(int number) {
  sceneLoadingOperation = world().scenes().LoadSceneAsync(number);
  sceneLoadingOperation->allowSceneActivation = false;
}

void GameUI::RestoreVolume() {
  const SettingsStore* store = world().Service<SettingsStore>();
  const bool muted = store && store->GetInt(store_keys::kAudioActive) != 0;
  SetMasterVolume(muted ? 0.0f : 1.0f);
}

void GameUI::SetBlur(bool on) {
  if (BlurEffect* blur = sceneObject().GetComponent<BlurEffect>()) blur->SetEnabled(on);
}

}  // namespace furrow
