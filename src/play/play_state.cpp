/*
 * Ties the hub to its world for the length of its life, opens the tutorial cards, and gives the
 * fields of the hub and its four helper structs their declared names. Awake publishes the hub and
 * OnDestroy withdraws it, so other code can find it between the two. The tutorial step is kept in
 * HubStatics, which the world holds; ShowTutorialButton reads it there and hands it to
 * ShowTutorial, which accepts a step that has no card.
 */
#include "play/play_state.h"

#include "platform/render/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace furrow {

// Needs a World and no hub, so it can be called before the hub exists and after it is gone.
HubStatics& PlayState::Statics(World& world) { return world.Lasting<HubStatics>(); }

void PlayState::ShowTutorial(int current) {
  if (SceneObject* panel = gamePanels.tutorialsPanel.get()) panel->SetActive(true);
  // With seven cards, steps 0 to 6 pass; -1 (not started) and 7 end here with the panel already
  // open. The sign is tested before the cast, which would turn -1 into a huge index.
  if (current < 0 || static_cast<size_t>(current) >= UITutorials.size()) return;
  // A list entry may be an empty reference; then no card is shown.
  if (SceneObject* card = UITutorials[static_cast<size_t>(current)].get()) card->SetActive(true);
}

void PlayState::ShowTutorialButton() { ShowTutorial(Statics(world()).currentTutorial); }

// Published as PlayState whatever the object's full class is, so code that knows just this base
// can look it up. A subclass with its own Awake has to call this one or publish itself.
void PlayState::Awake() { world().Publish<PlayState>(*this); }

void PlayState::OnDestroy() { world().Withdraw<PlayState>(*this); }

// Names every non-static member, in the class's order. The strings repeat the members' spellings
// letter for letter, so renaming a member leaves its string as it was unless both are changed.
void PlayState::Declare(Declaration<PlayState>& d) {
  d.Field("myMoney", &PlayState::myMoney)
      .Field("controlMode", &PlayState::controlMode)
      .Field("gamePanels", &PlayState::gamePanels)
      .Field("tutorialObjects", &PlayState::tutorialObjects)
      .Field("animals", &PlayState::animals)
      .Field("UITutorials", &PlayState::UITutorials)
      .Field("UIWarnings", &PlayState::UIWarnings)
      .Field("vehiclesSetting", &PlayState::vehiclesSetting)
      .Field("WheelSteerUI", &PlayState::WheelSteerUI)
      .Field("ButtonsUI", &PlayState::ButtonsUI)
      .Field("AccelUI", &PlayState::AccelUI)
      .Field("FadeBackGround", &PlayState::FadeBackGround)
      .Field("steeringWheelController", &PlayState::steeringWheelController)
      .Field("moneyUI", &PlayState::moneyUI)
      .Field("moneyPuasedUI", &PlayState::moneyPuasedUI)
      .Field("buyMainPrice", &PlayState::buyMainPrice)
      .Field("SavedUI", &PlayState::SavedUI)
      .Field("buyVehiclePriceUI", &PlayState::buyVehiclePriceUI)
      .Field("fuelStatusUI", &PlayState::fuelStatusUI)
      .Field("farmingStatusUI", &PlayState::farmingStatusUI)
      .Field("woodUI", &PlayState::woodUI)
      .Field("farmCountsUI", &PlayState::farmCountsUI)
      .Field("vehicleCountsUI", &PlayState::vehicleCountsUI)
      .Field("animalCountsUI", &PlayState::animalCountsUI)
      .Field("fuel", &PlayState::fuel)
      .Field("loadingBar", &PlayState::loadingBar)
      .Field("buyVehicleImage", &PlayState::buyVehicleImage)
      .Field("UISeedType", &PlayState::UISeedType)
      .Field("fullMapCamera", &PlayState::fullMapCamera)
      .Field("buyButton", &PlayState::buyButton)
      .Field("currentWoods", &PlayState::currentWoods)
      .Field("vehicleGUI", &PlayState::vehicleGUI)
      .Field("refilling", &PlayState::refilling)
      .Field("StartMission", &PlayState::StartMission)
      .Field("fuelAmount", &PlayState::fuelAmount)
      .Field("DefVehicle", &PlayState::DefVehicle)
      .Field("DefVehicleNumber", &PlayState::DefVehicleNumber)
      .Op("ShowTutorial", &PlayState::ShowTutorial)
      .Op("ShowTutorialButton", &PlayState::ShowTutorialButton);
}

void GamePanels::Declare(Declaration<GamePanels>& d) {
  d.Field("Panels", &GamePanels::Panels)
      .Field("controlButtons", &GamePanels::controlButtons)
      .Field("puasedPanel", &GamePanels::puasedPanel)
      .Field("controlModePanel", &GamePanels::controlModePanel)
      .Field("noMoneyPanel", &GamePanels::noMoneyPanel)
      .Field("infoPanel", &GamePanels::infoPanel)
      .Field("warningPanel", &GamePanels::warningPanel)
      .Field("tutorialsPanel", &GamePanels::tutorialsPanel)
      .Field("sellHarvestPanel", &GamePanels::sellHarvestPanel)
      .Field("refillFuelPanel", &GamePanels::refillFuelPanel)
      .Field("animalsPanel", &GamePanels::animalsPanel)
      .Field("takeWoodPanel", &GamePanels::takeWoodPanel)
      .Field("noWoodPanel", &GamePanels::noWoodPanel)
      .Field("buyFarmPanel", &GamePanels::buyFarmPanel)
      .Field("mapUIPanel", &GamePanels::mapUIPanel);
}

void TutorialObjects::Declare(Declaration<TutorialObjects>& d) {
  d.Field("tractor", &TutorialObjects::tractor)
      .Field("combine", &TutorialObjects::combine)
      .Field("plow", &TutorialObjects::plow)
      .Field("seeder", &TutorialObjects::seeder)
      .Field("wheatHead", &TutorialObjects::wheatHead)
      .Field("cornHead", &TutorialObjects::cornHead)
      .Field("farm", &TutorialObjects::farm);
}

// These names are separate from the store keys such as "AnimalChikens": changing a spelling here
// does not change the one in the store.
void AnimalsStatus::Declare(Declaration<AnimalsStatus>& d) {
  d.Field("cows", &AnimalsStatus::cows)
      .Field("chikens", &AnimalsStatus::chikens)
      .Field("sheeps", &AnimalsStatus::sheeps)
      .Field("milk", &AnimalsStatus::milk)
      .Field("egges", &AnimalsStatus::egges)
      .Field("cheese", &AnimalsStatus::cheese)
      .Field("cowsUI", &AnimalsStatus::cowsUI)
      .Field("chikensUI", &AnimalsStatus::chikensUI)
      .Field("sheepsUI", &AnimalsStatus::sheepsUI)
      .Field("milkUI", &AnimalsStatus::milkUI)
      .Field("eggesUI", &AnimalsStatus::eggesUI)
      .Field("cheeseUI", &AnimalsStatus::cheeseUI);
}

// Serves both the vehiclesSetting list and DefVehicle. DefVehicle is a value of its own, so
// setting Bought on it does not mark the entry in the list.
void VehicleSetting::Declare(Declaration<VehicleSetting>& d) {
  d.Field("price", &VehicleSetting::price)
      .Field("Vehicle", &VehicleSetting::Vehicle)
      .Field("UI", &VehicleSetting::UI)
      .Field("Bought", &VehicleSetting::Bought);
}

}  // namespace furrow
