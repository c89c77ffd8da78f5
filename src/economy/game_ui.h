#pragma once
// The game hub: one per game map, on the main camera's object. It holds the play state that
// the vehicles and the HUD share (control mode, fuel, the driving block while a mission
// starts or a refill runs) and the on-screen control sets. Other components reach it through
// the static `manager`.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "vehicle/vehicle_types.h"

namespace furrow {

class SteeringWheel;
class Transform;

class GameUI : public Component {
 public:
  // The hub of the loaded game map; empty once it is gone.
  static Ref<GameUI> manager;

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

  void Awake() override;
  void OnDestroy() override;

  static void Declare(Declaration<GameUI>& d);
};

}  // namespace furrow
