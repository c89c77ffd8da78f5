/*
 * Ties the display screen's controls to the display and the settings store. Most setters change
 * the display first and then call Keep, which saves the display's settings and redraws the values;
 * the colour-safe choice goes straight to the store. Slider positions are indexes into the step
 * tables, turned into sizes by ValueOf and back by StepOf. ShowValues also records the quality
 * level it drew, which Update compares each frame to notice a change made elsewhere.
 */
#include "frontend/display_panel.h"

#include <cmath>
#include <iterator>

#include "frontend/value_labels.h"
#include "platform/app/display_settings.h"
#include "platform/render/display.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

// Finds the step nearest to a size. Step 0 is kept for the automatic choice, so any positive size
// gets at least step 1. With kUiScales, 1.1 lies 0.35 from step 1, 0.1 from step 2 and 0.15 from
// step 3, so step 2 wins. A tie keeps the lower step: 0.875 stays at step 1.
template <size_t N>
int StepOf(const float (&steps)[N], float value) {
  if (value <= 0) return 0;
  int best = 1;
  for (int i = 1; i < static_cast<int>(N); ++i)
    if (std::fabs(steps[i] - value) < std::fabs(steps[best] - value)) best = i;
  return best;
}

// Rounds to the nearest step and holds it inside the table. With kUiScales, 2.6 becomes step 3 and
// gives 1.25; -1 gives the first entry and 9 the last.
template <size_t N>
float ValueOf(const float (&steps)[N], float step) {
  const long i = std::lround(step);
  return steps[i < 0 ? 0 : i >= static_cast<long>(N) ? N - 1 : static_cast<size_t>(i)];
}

template <size_t N>
void ShowSteps(const Ref<Slider>& ref, const float (&steps)[N], float value) {
  if (Slider* slider = ref.get()) {
    slider->minValue = 0;
    // The last index, not the count: seven entries make steps 0 to 6.
    slider->maxValue = static_cast<float>(N - 1);
    slider->wholeNumbers = true;
    // Set without a notice, so that opening the screen does not count as a choice and save again.
    slider->SetValueWithoutNotify(static_cast<float>(StepOf(steps, value)));
  }
}

}  // namespace

void DisplayPanel::OnEnable() {
  const Display* display = world().Service<Display>();
  if (!display) return;
  ShowSteps(uiScaleSlider, kUiScales, display->uiScale());
  ShowSteps(renderScaleSlider, kRenderScales, display->renderScaleChoice());
  if (Toggle* t = vSyncToggle.get()) t->SetIsOnWithoutNotify(display->vSync);
  const SettingsStore* store = world().Service<SettingsStore>();
  // Without a store the toggle shows off.
  if (Toggle* t = colourSafeToggle.get()) t->SetIsOnWithoutNotify(store && store->GetInt(store_keys::kColourSafe) != 0);
  ShowValues();
}

void DisplayPanel::Update() {
  const Display* display = world().Service<Display>();
  // ShowValues stores the new level, so the labels are redrawn once per change and not every
  // frame.
  if (display && display->qualityLevel() != shownQuality_) ShowValues();
}

void DisplayPanel::SetUiScale(float step) {
  if (Display* display = world().Service<Display>()) display->SetUiScale(ValueOf(kUiScales, step));
  Keep();
}

void DisplayPanel::SetRenderScale(float step) {
  if (Display* display = world().Service<Display>()) display->SetRenderScaleChoice(ValueOf(kRenderScales, step));
  Keep();
}

void DisplayPanel::SetFrameCap(int fps) {
  if (Display* display = world().Service<Display>()) display->SetFrameCap(fps);
  Keep();
}

void DisplayPanel::SetVSync(bool on) {
  if (Display* display = world().Service<Display>()) display->vSync = on;
  Keep();
}

// Keep is not needed here: this choice lives under its own store key, not in the display, and none
// of the value labels shows it.
void DisplayPanel::SetColourSafe(bool on) {
  if (SettingsStore* store = world().Service<SettingsStore>()) store->SetInt(store_keys::kColourSafe, on ? 1 : 0);
}

// Call it after the display has taken the change, since what is saved and shown is read back from
// the display. Without a store the change still holds in the display, but is not kept.
void DisplayPanel::Keep() {
  SettingsStore* store = world().Service<SettingsStore>();
  const Display* display = world().Service<Display>();
  if (store && display) SaveDisplaySettings(*store, *display);
  ShowValues();
}

void DisplayPanel::ShowValues() {
  const Display* display = world().Service<Display>();
  if (!display) return;
  shownQuality_ = display->qualityLevel();
  SetText(uiScaleValue, display->uiScale() > 0 ? PercentLabel(display->uiScale()) : "Automatic");
  // A choice of 0 shows the scale now in effect, so with 0.8 the label is "Quality's " followed by
  // the percentage for 0.8. This is the text that goes stale when the quality level changes.
  SetText(renderScaleValue, display->renderScaleChoice() > 0 ? PercentLabel(display->renderScaleChoice())
                                                             : "Quality's " + PercentLabel(display->renderScale()));
  // Buttons and caps are paired by position, and the loop stops at the shorter list. A cap of 60
  // lights the second button; a cap that is not in the table lights none.
  for (size_t i = 0; i < frameCapButtons.size() && i < std::size(kFrameCaps); ++i)
    if (Image* button = frameCapButtons[i].get()) button->color = kFrameCaps[i] == display->frameCap() ? lit : idle;
}

void DisplayPanel::Declare(Declaration<DisplayPanel>& d) {
  d.Field("uiScaleSlider", &DisplayPanel::uiScaleSlider)
      .Field("uiScaleValue", &DisplayPanel::uiScaleValue)
      .Field("renderScaleSlider", &DisplayPanel::renderScaleSlider)
      .Field("renderScaleValue", &DisplayPanel::renderScaleValue)
      .Field("frameCapButtons", &DisplayPanel::frameCapButtons)
      .Field("vSyncToggle", &DisplayPanel::vSyncToggle)
      .Field("colourSafeToggle", &DisplayPanel::colourSafeToggle)
      .Field("lit", &DisplayPanel::lit)
      .Field("idle", &DisplayPanel::idle)
      .Op("SetUiScale", &DisplayPanel::SetUiScale)
      .Op("SetRenderScale", &DisplayPanel::SetRenderScale)
      .Op("SetFrameCap", &DisplayPanel::SetFrameCap)
      .Op("SetVSync", &DisplayPanel::SetVSync)
      .Op("SetColourSafe", &DisplayPanel::SetColourSafe);
}

}  // namespace furrow
