#pragma once
// The car spawner, on the object that follows the player: every frame each road node in a ring
// 100 to 150 units around it tries to make a car (the node keeps its own countdown, clearance
// and cap), unless the traffic is already at its cap.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class AIContoller;

class CreateAIVehicle final : public Component {
 public:
  int PointMask = -1;  // layers searched for nodes
  Ref<AIContoller> ACScript;

  static constexpr float kInnerRadius = 100;
  static constexpr float kOuterRadius = 150;

  void Start() override;
  void Update() override;

  static void Declare(Declaration<CreateAIVehicle>& d);
};

}  // namespace furrow
