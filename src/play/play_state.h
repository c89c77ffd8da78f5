#pragma once
// The game hub's shared state: what every game folder reads of the hub and writes into it
// (the control mode, the fuel tank, the driving block, the on-screen control sets). The hub
// itself (economy/game_ui.h, `GameUI`) is this plus its rules, panels and texts; folders below
// economy see the hub through this class.
//
// One hub per world. It publishes itself at creation and withdraws at destruction; others
// reach it through `GameUI::manager.in(world())`, which is this world's hub or nothing.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "platform/scene/published.h"
#include "play/component_refs.h"
#include "play/game_types.h"

namespace furrow {

class Transform;

class PlayState : public Component {
 public:
  // This world's hub; empty until it is created and once it is gone.
  static constexpr Published<PlayState> manager{};

  // Not touch: the player drives with keyboard axes and keys.
  ControlMode controlMode = ControlMode::simple;
  // The on-screen control sets; exactly one is shown in touch mode.
  Ref<Transform> WheelSteerUI;
  Ref<Transform> ButtonsUI;
  Ref<Transform> AccelUI;
  Ref<SteeringWheel> steeringWheelController;
  bool refilling = false;
  bool StartMission = false;  // driving is blocked while set
  float fuelAmount = 1;       // 0 empty .. 1 full

  // Published at creation: the saved-game loader writes into the hub during its own creation.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace furrow
