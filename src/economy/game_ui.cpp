#include "economy/game_ui.h"

#include "platform/scene/scene_object.h"
#include "vehicle/steering_wheel.h"

namespace furrow {

Ref<GameUI> GameUI::manager;

void GameUI::Awake() {
  // Published at creation: the saved-game loader writes into the hub during its own creation.
  manager = this;
}

void GameUI::OnDestroy() {
  if (manager == this) manager.reset();
}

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
