#pragma once
// The gamepad screen: the stick's dead zone, the steering curve and cruise (a pull of the
// right trigger latches the throttle). Each change is kept in the store at once and shapes the
// pad from the next frame on; opened, it shows what the pad has now.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Slider;
class Text;
class Toggle;

class GamepadPanel final : public Component {
 public:
  Ref<Slider> deadZoneSlider;
  Ref<Text> deadZoneValue;
  Ref<Slider> curveSlider;
  Ref<Text> curveValue;
  Ref<Toggle> cruiseToggle;

  void SetDeadZone(float share);
  void SetSteeringCurve(float exponent);
  void SetCruise(bool on);

  void OnEnable() override;
  static void Declare(Declaration<GamepadPanel>& d);

 private:
  void Keep();
  void ShowValues();
};

}  // namespace furrow
