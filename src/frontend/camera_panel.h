#pragma once
// The camera screen: how far the orbit camera stays, its field of view at rest, and how much
// it moves by itself (shake). Each change is kept in the store at once, where the camera and
// the HUD read it every frame.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class Slider;
class Text;

class CameraPanel final : public Component {
 public:
  Ref<Slider> distanceSlider;
  Ref<Text> distanceValue;
  Ref<Slider> fieldOfViewSlider;
  Ref<Text> fieldOfViewValue;
  Ref<Slider> shakeSlider;
  Ref<Text> shakeValue;

  void SetDistance(float factor);
  void SetFieldOfView(float degrees);
  void SetShake(float share);

  void OnEnable() override;
  static void Declare(Declaration<CameraPanel>& d);

 private:
  template <class Change>
  void Keep(Change change);
  void ShowValues();
};

}  // namespace furrow
