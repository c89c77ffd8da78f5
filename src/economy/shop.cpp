// The vehicle shop of the hub: browse the offers forward and back (wrapping at both ends) and
// buy the one on show. A bought vehicle wakes up in the map and joins the roster.
#include <string>

#include "economy/game_ui.h"
#include "economy/shown.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace {

// The bought text differs by the way the entry was reached: the players of the first release
// learned these two spellings, and the shop keeps them.
constexpr const char* kBoughtForward = "PURCHASED !";
constexpr const char* kBoughtBackward = "PURCHHASED !";

void SetLabel(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

std::string ShopPriceText(int price) { return "PRICE: " + std::to_string(price) + "$"; }

void GameUI::ShowOffer(int step) {
  const int count = static_cast<int>(vehiclesSetting.size());
  if (count == 0) return;
  DefVehicleNumber = ((DefVehicleNumber + step) % count + count) % count;
  const VehicleSetting& offer = vehiclesSetting[DefVehicleNumber];
  if (buyVehicleImage) buyVehicleImage->sprite = offer.UI;
  if (offer.Bought) {
    SetLabel(buyVehiclePriceUI, step < 0 ? kBoughtBackward : kBoughtForward);
    SetShown(buyButton, false);
  } else {
    SetLabel(buyVehiclePriceUI, ShopPriceText(offer.price));
    SetShown(buyButton, true);
  }
  DefVehicle = offer;
}

void GameUI::NextVehicle() { ShowOffer(+1); }
void GameUI::PreviousVehicle() { ShowOffer(-1); }

// Whether the entry is already bought is the hidden buy button's business, not this one's.
void GameUI::BuyVehicle() {
  if (DefVehicleNumber < 0 || DefVehicleNumber >= static_cast<int>(vehiclesSetting.size())) return;
  VehicleSetting& offer = vehiclesSetting[DefVehicleNumber];
  if (myMoney < offer.price) {
    SetShown(gamePanels.noMoneyPanel, true);
    return;
  }
  myMoney = std::max(1, myMoney - offer.price);
  AddBoughtVehicle(offer);
  SetLabel(buyVehiclePriceUI, kBoughtBackward);
  SetShown(buyButton, false);
}

void GameUI::AddBoughtVehicle(VehicleSetting& offer) {
  offer.Bought = true;
  SceneObject* vehicle = offer.Vehicle.get();
  if (!vehicle) return;
  vehicle->SetActive(true);
  if (vehicle->GetComponent<CarController>())
    if (VehicleGUI* roster = vehicleGUI.get()) roster->vehciles.push_back(Ref<Transform>(vehicle->transform()));
}

}  // namespace furrow
