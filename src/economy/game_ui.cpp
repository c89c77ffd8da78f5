#include "economy/game_ui.h"

#include "economy/advertising.h"
#include "economy/hub_timers.h"
#include "economy/hud_format.h"
#include "economy/loading_bar.h"
#include "economy/shown.h"
#include "economy/tutorial_guidance.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicles/vehicle_gui.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

constexpr int kTopBanner = 1;
// A game saved beyond this step has finished the tutorial's cards.
constexpr int kLastReshownTutorial = 5;
constexpr float kListenerDelay = 0.5f;

}  // namespace

GameUI* GameUI::PublishedHub::in(const World& world) const {
  return dynamic_cast<GameUI*>(PlayState::manager.in(world));
}

// Runs before the saved-game loader's creation, which writes into the published hub.
void GameUI::Awake() {
  if (Advertising* ads = FindAdvertising(world())) {
    ads->BannerCreateView(kTopBanner);
    ads->BannerLoadAd(kTopBanner);
  }
  PlayState::Awake();  // publishes the hub
  vehicleGUI = FindNamed<VehicleGUI>(sceneObject());

  // The game waits paused for the player's first choice.
  world().clock().timeScale = 0;
  SetMasterVolume(0);

  // A world without a store reads as a fresh one.
  SettingsStore* store = world().Service<SettingsStore>();
  if (store && store->GetFloat(store_keys::kSensitivity) == 0) store->SetFloat(store_keys::kSensitivity, 1.0f);
  if (store && store->GetInt(store_keys::kSaveGame) == 1) {
    if (Statics(world()).currentTutorial <= kLastReshownTutorial) ShowTutorial(store->GetInt(store_keys::kCurrentTutorial));
    ResumeLevel();  // a saved game skips the control-mode chooser
  }
  const std::string mode = store ? store->GetString(store_keys::kControlMode) : std::string();
  if (mode.empty() || mode == "WheelSteer") ShowControlSet("WheelSteer");
  else if (mode == "Buttons" || mode == "Accel") ShowControlSet(mode);
}

void GameUI::Start() { StartTask(EnableListenerWhenPlaying()); }

// The wait runs on game time, so the listener stays off while the game waits paused.
Task GameUI::EnableListenerWhenPlaying() {
  co_await WaitForSeconds(kListenerDelay);
  if (AudioListener* listener = sceneObject().GetComponent<AudioListener>()) listener->SetEnabled(true);
}

void GameUI::Update() {
  const float dt = world().clock().deltaTime();
  HubStatics& statics = Statics(world());
  // Like a phone game sent to the background: a window that loses the focus pauses the game
  // (a game already stopped, by the pause menu or a choice on screen, stays as it is).
  if (world().input().focusLost() && world().clock().timeScale > 0 && !sceneLoadingOperation) PuasedLevel();

  WriteTexts();
  GrowWood(currentWoods, woodTimer, dt);
  SetText(animals.cowsUI, std::to_string(animals.cows));
  SetText(animals.chikensUI, std::to_string(animals.chikens));
  SetText(animals.sheepsUI, std::to_string(animals.sheeps));
  SetText(animals.milkUI, std::to_string(animals.milk));
  SetText(animals.eggesUI, std::to_string(animals.egges));
  SetText(animals.cheeseUI, std::to_string(animals.cheese));
  ClampAnimals(animals);
  ProduceAnimals(animals, animalsTimer, dt);

  if (const VehicleGUI* roster = vehicleGUI.get())
    GuideTutorial(statics.currentTutorial, tutorialObjects, roster->MiniMap.PathFinder.get(),
                  roster->MiniMap.TargetPoint.get());

  SetText(farmingStatusUI, OneDecimal(statics.CurrentFarmingPercent));
  SetShown(gamePanels.mapUIPanel, ShowingMap);
  SetShown(gamePanels.Panels, !ShowingMap);
  // The full map's camera draws only while its map is on show (the markers read its flag).
  if (SceneObject* camera = fullMapCamera.get(); camera && camera->activeSelf() != ShowingMap) camera->SetActive(ShowingMap);

  BurnFuel(dt);

  if (sceneLoadingOperation) AdvanceLoadingBar(loadingBar.get(), *sceneLoadingOperation, dt);
}

void GameUI::WriteTexts() {
  const std::string money = std::to_string(myMoney);
  SetText(moneyUI, money);
  SetText(moneyPuasedUI, money);
  SetText(buyMainPrice, money);
  SetText(woodUI, "Woods: " + std::to_string(currentWoods));
}

void GameUI::BurnFuel(float dt) {
  FuelTank tank{fuelAmount, refilling, FuelOff, Fuel2X};
  const FuelDisplay shown = RunFuel(tank, dt);
  fuelAmount = tank.fuelAmount;
  refilling = tank.refilling;
  FuelOff = tank.FuelOff;
  if (shown.openRefillPanel) {
    SetShown(gamePanels.refillFuelPanel, true);
    SetShown(gamePanels.controlButtons, false);
  }
  if (shown.messageShown) SetText(fuelStatusUI, shown.message);
  SetShown(fuelStatusUI, shown.messageShown);
  if (Slider* gauge = fuel.get()) gauge->SetValue(fuelAmount);
}

void GameUI::ShowControlSet(const std::string& set) {
  SetShown(WheelSteerUI, set == "WheelSteer");
  SetShown(ButtonsUI, set == "Buttons");
  SetShown(AccelUI, set == "Accel");
}

void GameUI::SetMasterVolume(float volume) {
  if (AudioService* audio = world().Service<AudioService>()) audio->SetMasterVolume(volume);
}

void GameUI::Declare(Declaration<GameUI>& d) {
  d.Inherit<PlayState>()
      .Field("noVideoPanel", &GameUI::noVideoPanel)
      .Op("LoadedLevel", &GameUI::LoadedLevel)
      .Op("StartCurrentMission", &GameUI::StartCurrentMission)
      .Op("ShowMap", &GameUI::ShowMap)
      .Op("RestLevel", &GameUI::RestLevel)
      .Op("MenuLevel", &GameUI::MenuLevel)
      .Op("PuasedLevel", &GameUI::PuasedLevel)
      .Op("CancelCurrentMission", &GameUI::CancelCurrentMission)
      .Op("ResumeLevel", &GameUI::ResumeLevel)
      .Op("RefillPauseLevel", &GameUI::RefillPauseLevel)
      .Op("SelectSeedType", &GameUI::SelectSeedType)
      .Op("SelectControlMode", &GameUI::SelectControlMode)
      .Op("TapToStart", &GameUI::TapToStart)
      .Op("VideoAdsTest", &GameUI::VideoAdsTest)
      .Op("NextVehicle", &GameUI::NextVehicle)
      .Op("PreviousVehicle", &GameUI::PreviousVehicle)
      .Op("BuyVehicle", &GameUI::BuyVehicle)
      .Op("BuyFarm", &GameUI::BuyFarm)
      .Op("LoadTrailerWood", &GameUI::LoadTrailerWood)
      .Op("BuyCows", &GameUI::BuyCows)
      .Op("BuyChikens", &GameUI::BuyChikens)
      .Op("BuySheeps", &GameUI::BuySheeps)
      .Op("SellMilk", &GameUI::SellMilk)
      .Op("SellEgges", &GameUI::SellEgges)
      .Op("SellCheese", &GameUI::SellCheese)
      .Op("RefillInGame", &GameUI::RefillInGame)
      .Op("RefillingFuel", &GameUI::RefillingFuel)
      .Op("RefillingFuel2x", &GameUI::RefillingFuel2x)
      .Op("RewardRefillingFuel2x", &GameUI::RewardRefillingFuel2x)
      .Op("GetFreeMoney", &GameUI::GetFreeMoney)
      .Op("RewardFreeCoin", &GameUI::RewardFreeCoin)
      .Op("SaveGame", &GameUI::SaveGame);
}

}  // namespace furrow
