/*
 * Turns pointer positions into a value within the slider's range. Presses and drags go through
 * SetFromScreen to SetValue, which limits the value, stores it and notifies listeners.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace furrow {

float Slider::Clamped(float v) const {
  // Sorting the bounds lets a slider run from a larger minValue to a smaller maxValue. NaN would
  // pass through a clamp's comparisons, so it becomes the lower bound.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = math::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) { value = Clamped(v); }

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  // Compared after limiting and rounding: with whole numbers at 4, a drag to 4.3 rounds back to 4
  // and notifies nobody.
  if (next == value) return;
  value = next;
  onValueChanged.Invoke(*this, value);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below.
  if (maxValue == minValue) return 0;
  return math::Clamp01((Clamped(value) - minValue) / (maxValue - minValue));
}

void Slider::SetFromScreen(Vector2 screen) {
  const RectTransform* rt = sceneObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Vector2 local = rt->ScreenToLocal(screen);
  const Rect r = rt->rect();
  float t = 0;
  switch (direction) {
    // With r.x -50 and width 100, local.x 25 gives 0.75, or 0.25 from right to left. The small
    // floor avoids dividing by zero on an empty rectangle.
    case SliderDirection::LeftToRight: t = (local.x - r.x) / std::max(r.width, 1e-3f); break;
    case SliderDirection::RightToLeft: t = 1 - (local.x - r.x) / std::max(r.width, 1e-3f); break;
    case SliderDirection::BottomToTop: t = (local.y - r.y) / std::max(r.height, 1e-3f); break;
    case SliderDirection::TopToBottom: t = 1 - (local.y - r.y) / std::max(r.height, 1e-3f); break;
  }
  // A finger dragged past either end stays at that end.
  SetValue(minValue + (maxValue - minValue) * math::Clamp01(t));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromScreen(e.position);
}

void Slider::Declare(Declaration<Slider>& d) {
  d.Inherit<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
}

}  // namespace furrow
