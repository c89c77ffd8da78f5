#pragma once
// Prints the on-screen steering wheel's state into a UI text, for tuning the wheel on a device.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class SteeringWheel;
class Text;

class DebugInfo : public Component {
 public:
  Ref<Text> debugText;
  Ref<SteeringWheel> steeringWheelController;

  // "Input value: 0.25 Angle value: 125 Pressed: True".
  static std::string Describe(const SteeringWheel& wheel);

  void Update() override;

  static void Declare(Declaration<DebugInfo>& d);
};

}  // namespace furrow
