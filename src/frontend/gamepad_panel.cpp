/*
 * Edits the gamepad settings that live in the world's input; the panel holds no copy of its own.
 * Opening the panel loads the controls from those settings. Each setter changes one field there,
 * then Keep saves the whole set and rewrites the labels.
 */
#include "frontend/gamepad_panel.h"

#include <algorithm>

#include "frontend/value_labels.h"
#include "platform/input/input.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/pad_settings.h"

namespace furrow {

void GamepadPanel::OnEnable() {
  const GamepadSettings& s = world().input().pad().settings;
  // The slider takes its limits from the constants SetDeadZone clamps to, so both agree on the
  // range. The value is set without notifying, so opening the screen does not count as a change by
  // the player.
  if (Slider* slider = deadZoneSlider.get()) {
    slider->minValue = kPadDeadZoneMin;
    slider->maxValue = kPadDeadZoneMax;
    slider->SetValueWithoutNotify(s.deadZone);
  }
  if (Slider* slider = curveSlider.get()) {
    slider->minValue = kPadCurveMin;
    slider->maxValue = kPadCurveMax;
    slider->SetValueWithoutNotify(s.steeringCurve);
  }
  if (Toggle* toggle = cruiseToggle.get()) toggle->SetIsOnWithoutNotify(s.throttleToggle);
  ShowValues();
}

void GamepadPanel::SetDeadZone(float share) {
  // Clamped here as well as by the slider's limits, because the setter is also declared as an
  // operation and may be given a number from elsewhere.
  world().input().pad().settings.deadZone = std::clamp(share, kPadDeadZoneMin, kPadDeadZoneMax);
  Keep();
}

void GamepadPanel::SetSteeringCurve(float exponent) {
  world().input().pad().settings.steeringCurve = std::clamp(exponent, kPadCurveMin, kPadCurveMax);
  Keep();
}

void GamepadPanel::SetCruise(bool on) {
  world().input().pad().settings.throttleToggle = on;
  Keep();
}

void GamepadPanel::Keep() {
  // Without a store the change still holds for the running input; it is just not saved.
  if (SettingsStore* store = world().Service<SettingsStore>()) SavePadSettings(*store, world().input().pad().settings);
  ShowValues();
}

void GamepadPanel::ShowValues() {
  const GamepadSettings& s = world().input().pad().settings;
  SetText(deadZoneValue, PercentLabel(s.deadZone));
  SetText(curveValue, NumberLabel(s.steeringCurve));
}

void GamepadPanel::Declare(Declaration<GamepadPanel>& d) {
  d.Field("deadZoneSlider", &GamepadPanel::deadZoneSlider)
      .Field("deadZoneValue", &GamepadPanel::deadZoneValue)
      .Field("curveSlider", &GamepadPanel::curveSlider)
      .Field("curveValue", &GamepadPanel::curveValue)
      .Field("cruiseToggle", &GamepadPanel::cruiseToggle)
      .Op("SetDeadZone", &GamepadPanel::SetDeadZone)
      .Op("SetSteeringCurve", &GamepadPanel::SetSteeringCurve)
      .Op("SetCruise", &GamepadPanel::SetCruise);
}

}  // namespace furrow
