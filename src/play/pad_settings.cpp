/*
 * Moves the pad's shaping between the settings store and a GamepadSettings, and sets up an Input
 * from what is stored. Reading starts from a default-built struct and replaces just what the store
 * holds.
 */
#include "play/pad_settings.h"

#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "play/control_bindings.h"
#include "play/store_keys.h"
#include "play/stored_setting.h"

namespace furrow {

GamepadSettings ReadPadSettings(const SettingsStore* store) {
  GamepadSettings s;
  if (!store) return s;
  s.deadZone = StoredWithin(*store, store_keys::kPadDeadZone, s.deadZone, kPadDeadZoneMin, kPadDeadZoneMax);
  s.steeringCurve = StoredWithin(*store, store_keys::kPadCurve, s.steeringCurve, kPadCurveMin, kPadCurveMax);
  // Any nonzero int reads as on.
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
  // Defaults go before the stored bindings: the other way round, the reset would wipe what was
  // just loaded.
  input.actions().ResetToDefaults();
  if (store) LoadBindings(input, *store);
  input.pad().settings = ReadPadSettings(store);
}

}  // namespace furrow
