#pragma once
// A slider: `value` between `minValue` and `maxValue`; a finger pressing or dragging on it
// sets the value from where it is along the slider, running `onValueChanged`. The layout
// stretches `fillRect` up to the value and puts `handleRect` at it; a slider without them is
// drawn as a plain track with a fill and a knob.
#include "platform/scene/field_codec.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace furrow {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
FURROW_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider final : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  // Sets the value (clamped, rounded for whole numbers); a change runs onValueChanged.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as 0..1 of the range.
  float normalizedValue() const;

  bool handlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  static void Declare(Declaration<Slider>& d);

 private:
  float Clamped(float v) const;
  void SetFromScreen(Vector2 screen);
};

}  // namespace furrow
