// The hub's trades at the map's places: animals and their products at the animal farm, fuel
// at the station (paid, after an interstitial, or doubled for a rewarded video), free money
// for a rewarded video, and the save button's answer. Not enough money opens the no-money
// panel and changes nothing else; the in-field refill alone says nothing.
#include "economy/advertising.h"
#include "economy/game_ui.h"
#include "economy/shown.h"
#include "farming/farm_ground.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace {

constexpr int kCowPrice = 500;
constexpr int kChickenPrice = 15;
constexpr int kSheepPrice = 350;
constexpr int kMilkPrice = 10;
constexpr int kEggPrice = 1;
constexpr int kCheesePrice = 12;
constexpr int kRefillPrice = 500;
constexpr int kFreeMoney = 2000;
constexpr int kFieldPrice = 50000;
constexpr int kFullWoodStock = 10;
constexpr int kFullLoad = 100;

}  // namespace

// The count may pass 99 here; the hub's frame update brings it back.
void GameUI::BuyAnimal(int& count, int price) {
  if (myMoney < price) {
    SetShown(gamePanels.noMoneyPanel, true);
    return;
  }
  myMoney -= price;
  ++count;
}

void GameUI::SellProduct(int& stock, int price) {
  if (stock <= 0) return;
  myMoney += stock * price;
  stock = 0;
}

void GameUI::BuyCows() { BuyAnimal(animals.cows, kCowPrice); }
void GameUI::BuyChikens() { BuyAnimal(animals.chikens, kChickenPrice); }
void GameUI::BuySheeps() { BuyAnimal(animals.sheeps, kSheepPrice); }
void GameUI::SellMilk() { SellProduct(animals.milk, kMilkPrice); }
void GameUI::SellEgges() { SellProduct(animals.egges, kEggPrice); }
void GameUI::SellCheese() { SellProduct(animals.cheese, kCheesePrice); }

// The field offered at its border (the last locked field the player drove into).
void GameUI::BuyFarm() {
  if (myMoney < kFieldPrice) {
    SetShown(gamePanels.noMoneyPanel, true);
    return;
  }
  FarmGround* field = Statics(world()).currentFarm.get();
  if (!field) return;  // no offer open: nothing to sell
  field->Locked = false;
  myMoney -= kFieldPrice;
}

// A full stack onto the empty trailer of the tractor or car the player drives. The yard's
// stock is only the gate: loading leaves it as it is.
void GameUI::LoadTrailerWood() {
  const CarController* car = vehicleGUI ? vehicleGUI->carScript.get() : nullptr;
  TrailerController* trailer = nullptr;
  if (car && car->farmingVehcile != FarmingVehcile::Combine &&
      car->farmingComponentMode == FarmingComponentMode::Trailer && car->connectedVehicle)
    trailer = car->connectedVehicle->sceneObject().GetComponent<TrailerController>();
  if (currentWoods != kFullWoodStock || !trailer || trailer->HarvestStatus != 0) {
    SetShown(gamePanels.noWoodPanel, true);
    return;
  }
  trailer->haveWoods = true;
  trailer->HarvestStatus = kFullLoad;
}

void GameUI::RefillInGame() {
  if (myMoney < kRefillPrice) return;
  myMoney -= kRefillPrice;
  Fuel2X = false;
  refilling = true;
}

// The refill does not wait for the ad (or for there being one).
void GameUI::RefillingFuel() {
  Fuel2X = false;
  refilling = true;
  if (Advertising* ads = FindAdvertising(world())) ads->InterstitialShowAd();
}

void GameUI::RefillingFuel2x() { RequestRewardedAd(kRewardDoubleRefill); }
void GameUI::RewardRefillingFuel2x() {
  Fuel2X = true;
  refilling = true;
}

void GameUI::GetFreeMoney() { RequestRewardedAd(kRewardMoney); }
void GameUI::RewardFreeCoin() { myMoney += kFreeMoney; }

// Only a completed video pays (the manager calls back the reward of the kind set last).
// Without a manager, or while it has no video, the player is told so and nothing is paid.
void GameUI::RequestRewardedAd(int kind) {
  Advertising* ads = FindAdvertising(world());
  if (!ads || !ads->RewardedVideoAvailable()) {
    SetShown(noVideoPanel, true);
    return;
  }
  ads->SetVideoAds(kind);
  ads->RewardedShowAd();
}

void GameUI::SaveGame() {
  Text* label = SavedUI.get();
  if (!label) return;
  label->text = "YOU SAVED THE GAME";
  if (const Transform* holder = label->transform().parent())
    if (Button* save = holder->sceneObject().GetComponent<Button>()) save->interactable = false;
}

// The old save is still whole; the player may try again.
void GameUI::SaveFailed() {
  if (Text* label = SavedUI.get()) label->text = "SAVE FAILED";
}

}  // namespace furrow
