#include "play/pad_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "play/control_bindings.h"
#include "play/store_keys.h"

namespace furrow {

namespace {

float Stored(const SettingsStore& store, std::string_view key, float fallback, float low, float high) {
  if (!store.HasKey(key)) return fallback;
  const float v = store.GetFloat(key, fallback);
  return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

}  // namespace

GamepadSettings ReadPadSettings(const SettingsStore* store) {
  GamepadSettings s;
  if (!store) return s;
  s.deadZone = Stored(*store, store_keys::kPadDeadZone, s.deadZone, kPadDeadZoneMin, kPadDeadZoneMax);
  s.steeringCurve = Stored(*store, store_keys::kPadCurve, s.steeringCurve, kPadCurveMin, kPadCurveMax);
  if (store->HasKey(store_keys::kPadCruise)) s.throttleToggle = store->GetInt(store_keys::kPadCruise) != 0;
  return s;
}

void SavePadSettings(SettingsStore& store, const GamepadSettings& settings) {
  SettingsBatch batch(store);
  store.SetFloat(store_keys::kPadDeadZone, settings.deadZone);
  store.SetFloat(store_keys::kPadCurve, settings.steeringCurve);
  store.SetInt(store_keys::kPadCruise, settings.throttleToggle ? 1 : 0);
  batch.Commit();
}

void ApplyStoredControls(Input& input, const SettingsStore* store) {
  UseGameActions(input);
  input.actions().ResetToDefaults();
  if (store) LoadBindings(input, *store);
  input.pad().settings = ReadPadSettings(store);
}

}  // namespace furrow
