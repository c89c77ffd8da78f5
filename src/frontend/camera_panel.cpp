/*
 * Fills three sliders from the stored camera values when the panel is enabled, and writes every
 * later change back to the store. Each setter hands Keep a small function that changes one clamped
 * value; Keep reads the stored record, applies the function, saves and refreshes the labels. The
 * panel holds no copy of its own, so the labels show what a fresh read of the store gives.
 */
#include "frontend/camera_panel.h"

#include <algorithm>

#include "frontend/value_labels.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/camera_comfort.h"

namespace furrow {

namespace {

// The value is set without a notice, so that showing a stored value is not taken for a move by the
// player, which would save it again. An unset slider is passed over.
void Show(const Ref<Slider>& ref, float low, float high, float value) {
  if (Slider* slider = ref.get()) {
    slider->minValue = low;
    slider->maxValue = high;
    slider->SetValueWithoutNotify(value);
  }
}

}  // namespace

void CameraPanel::OnEnable() {
  const CameraComfort c = ReadCameraComfort(world().Service<SettingsStore>());
  Show(distanceSlider, kCameraDistanceMin, kCameraDistanceMax, c.distance);
  Show(fieldOfViewSlider, kFieldOfViewMin, kFieldOfViewMax, c.fieldOfView);
  Show(shakeSlider, 0, 1, c.shake);
  ShowValues();
}

template <class Change>
void CameraPanel::Keep(Change change) {
  SettingsStore* store = world().Service<SettingsStore>();
  if (!store) return;
  // Read afresh on each change, so that the values this change leaves alone go back as they were
  // stored.
  CameraComfort c = ReadCameraComfort(store);
  change(c);
  SaveCameraComfort(*store, c);
  ShowValues();
}

void CameraPanel::SetDistance(float factor) {
  Keep([factor](CameraComfort& c) { c.distance = std::clamp(factor, kCameraDistanceMin, kCameraDistanceMax); });
}

void CameraPanel::SetFieldOfView(float degrees) {
  Keep([degrees](CameraComfort& c) { c.fieldOfView = std::clamp(degrees, kFieldOfViewMin, kFieldOfViewMax); });
}

void CameraPanel::SetShake(float share) {
  // A share of 1.2 is kept as 1 and one of -0.1 as 0, whatever range the slider was given.
  Keep([share](CameraComfort& c) { c.shake = std::clamp(share, 0.f, 1.f); });
}

void CameraPanel::ShowValues() {
  const CameraComfort c = ReadCameraComfort(world().Service<SettingsStore>());
  SetText(distanceValue, PercentLabel(c.distance));
  SetText(fieldOfViewValue, DegreesLabel(c.fieldOfView));
  // A share of exactly 0 reads "Off"; anything above it is shown as a percentage.
  SetText(shakeValue, c.shake > 0 ? PercentLabel(c.shake) : "Off");
}

void CameraPanel::Declare(Declaration<CameraPanel>& d) {
  d.Field("distanceSlider", &CameraPanel::distanceSlider)
      .Field("distanceValue", &CameraPanel::distanceValue)
      .Field("fieldOfViewSlider", &CameraPanel::fieldOfViewSlider)
      .Field("fieldOfViewValue", &CameraPanel::fieldOfViewValue)
      .Field("shakeSlider", &CameraPanel::shakeSlider)
      .Field("shakeValue", &CameraPanel::shakeValue)
      .Op("SetDistance", &CameraPanel::SetDistance)
      .Op("SetFieldOfView", &CameraPanel::SetFieldOfView)
      .Op("SetShake", &CameraPanel::SetShake);
}

}  // namespace furrow
