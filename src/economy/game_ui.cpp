#include "economy/game_ui.h"

namespace furrow {

void GameUI::Declare(Declaration<GameUI>& d) {
  // One line per field, in the hub's field order.
  d.Field("controlMode", &GameUI::controlMode);
  d.Field("WheelSteerUI", &GameUI::WheelSteerUI);
  d.Field("ButtonsUI", &GameUI::ButtonsUI);
  d.Field("AccelUI", &GameUI::AccelUI);
  d.Field("steeringWheelController", &GameUI::steeringWheelController);
  d.Field("refilling", &GameUI::refilling);
  d.Field("StartMission", &GameUI::StartMission);
  d.Field("fuelAmount", &GameUI::fuelAmount);
}

}  // namespace furrow
