/*
 * Copies four display choices between the settings store and the display, with the same keys in
 * both directions, so what the save writes is what the next load looks for.
 */
#include "platform/app/display_settings.h"

#include "platform/render/display.h"
#include "platform/store/settings_store.h"

namespace furrow {

void LoadDisplaySettings(const SettingsStore& store, Display& display) {
  using namespace display_keys;
  if (store.HasKey(kUiScale)) display.SetUiScale(store.GetFloat(kUiScale));
  if (store.HasKey(kRenderScale)) display.SetRenderScaleChoice(store.GetFloat(kRenderScale));
  if (store.HasKey(kFrameCap)) display.SetFrameCap(store.GetInt(kFrameCap));
  // Any whole number but 0 reads as on; the save writes 1 or 0.
  if (store.HasKey(kVSync)) display.vSync = store.GetInt(kVSync) != 0;
}

void SaveDisplaySettings(SettingsStore& store, const Display& display) {
  using namespace display_keys;
  SettingsBatch batch(store);
  store.SetFloat(kUiScale, display.uiScale());
  store.SetFloat(kRenderScale, display.renderScaleChoice());
  store.SetInt(kFrameCap, display.frameCap());
  store.SetInt(kVSync, display.vSync ? 1 : 0);
  batch.Commit();
}

}  // namespace furrow
