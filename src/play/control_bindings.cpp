/*
 * Defines the game's actions and moves their bindings between three sources: the default table,
 * the presets and the settings store. UseGameActions has to come first, since the other functions
 * work on actions the map already holds; LoadBindings calls it itself. Presets and stored bindings
 * are applied the same way, clearing every affected action before binding any. Saving and listing
 * keys build their names through the same helper, so they agree.
 */
#include "play/control_bindings.h"

#include <string>

#include "platform/input/input.h"
#include "platform/store/settings_store.h"

namespace furrow {

namespace {

using namespace actions;

struct DefaultAction {
  std::string_view name;
  ActionBinding binding;
};

// Face buttons by position: South is the bottom one.
const DefaultAction kDefaults[] = {
    {kSwitchVehicle, {Key::V, PadButton::North}},
    {kCameraView, {Key::C, PadButton::RightStick}},
    {kWork, {Key::F, PadButton::South}},
    {kDetach, {Key::B, PadButton::East}},
    {kHeadlights, {Key::H, PadButton::DpadUp}},
    {kHorn, {Key::N, PadButton::LeftStick}},
    {kGear, {Key::X, PadButton::DpadDown}},
    {kUprightReset, {Key::G, PadButton::Back}},
    {kFullMap, {Key::M, PadButton::DpadLeft}},
    {kPause, {Key::Escape, PadButton::Start}},
    {kHandBrake, {Key::Space, PadButton::West}},
    {kAxleSplit, {Key::Q, PadButton::LeftShoulder}},
    {kAntiLock, {Key::E, PadButton::RightShoulder}},
    {kReloadMap, {Key::R, PadButton::None}},
};

// Part of the saved format: with another prefix, bindings already stored would no longer be found.
// Horn's key is kept under Desktop.Key.Horn.
constexpr std::string_view kKeyPrefix = "Desktop.Key.";
constexpr std::string_view kPadPrefix = "Desktop.Pad.";

std::string KeyOf(std::string_view prefix, std::string_view action) {
  std::string key(prefix);
  key += action;
  return key;
}

}  // namespace

void UseGameActions(Input& input) {
  ActionMap& map = input.actions();
  // One action stands for the whole table, as all are defined together; returning here keeps
  // bindings changed since then.
  if (map.Find(kSwitchVehicle)) return;
  for (const DefaultAction& a : kDefaults) map.Define(a.name, a.binding);
  input.SetBackAction(kPause);
}

const std::vector<BindingPreset>& BindingPresets() {
  // Actions a preset does not list keep their defaults, so the empty list is the defaults
  // themselves. In "Left hand", Detach takes R, the default of ReloadMap, which is therefore
  // listed with no key.
  static const std::vector<BindingPreset> presets = {
      {"Default", {}},
      {"Left hand",
       {{kSwitchVehicle, {Key::Num1, PadButton::North}},
        {kCameraView, {Key::Num2, PadButton::RightStick}},
        {kWork, {Key::F, PadButton::South}},
        {kDetach, {Key::R, PadButton::East}},
        {kHeadlights, {Key::Num3, PadButton::DpadUp}},
        {kHorn, {Key::LeftShift, PadButton::LeftStick}},
        {kGear, {Key::Z, PadButton::DpadDown}},
        {kUprightReset, {Key::G, PadButton::Back}},
        {kFullMap, {Key::Tab, PadButton::DpadLeft}},
        {kReloadMap, {Key::None, PadButton::None}}}},
      {"One side of the pad",
       {{kSwitchVehicle, {Key::V, PadButton::DpadRight}},
        {kCameraView, {Key::C, PadButton::LeftStick}},
        {kWork, {Key::F, PadButton::DpadUp}},
        {kDetach, {Key::B, PadButton::DpadDown}},
        {kHeadlights, {Key::H, PadButton::None}},
        {kHorn, {Key::N, PadButton::LeftShoulder}},
        {kGear, {Key::X, PadButton::None}},
        {kFullMap, {Key::M, PadButton::DpadLeft}},
        {kPause, {Key::Escape, PadButton::Back}},
        {kHandBrake, {Key::Space, PadButton::None}},
        {kAxleSplit, {Key::Q, PadButton::None}},
        {kAntiLock, {Key::E, PadButton::None}}}},
  };
  return presets;
}

bool ApplyBindingPreset(ActionMap& map, std::string_view preset) {
  for (const BindingPreset& p : BindingPresets()) {
    if (p.name != preset) continue;
    // Reached only once the name has matched, so an unknown preset leaves the map untouched.
    map.ResetToDefaults();
    // Unbind first, then bind: a preset may hand a control from one action to another.
    for (const auto& [action, binding] : p.bindings) {
      map.BindKey(action, Key::None);
      map.BindButton(action, PadButton::None);
    }
    for (const auto& [action, binding] : p.bindings) {
      map.BindKey(action, binding.key);
      map.BindButton(action, binding.button);
    }
    return true;
  }
  return false;
}

void LoadBindings(Input& input, const SettingsStore& store) {
  UseGameActions(input);
  ActionMap& map = input.actions();
  // Two passes, so that a control the player moved is not taken back by a later default.
  std::vector<std::pair<std::string, ActionBinding>> stored;
  for (const BoundAction& a : map.actions()) {
    // Starts from the current binding, so a store holding only the pad button leaves the key as it
    // is.
    ActionBinding b = a.binding;
    bool any = false;
    if (const std::string k = KeyOf(kKeyPrefix, a.name); store.HasKey(k)) {
      const std::string name = store.GetString(k);
      const Key key = KeyFromName(name);
      // Key::None alone could mean an unknown name; the word "none" tells a control unbound on
      // purpose from one to ignore.
      if (key != Key::None || name == "none") {
        b.key = key;
        any = true;
      }
    }
    if (const std::string k = KeyOf(kPadPrefix, a.name); store.HasKey(k)) {
      const std::string name = store.GetString(k);
      const PadButton button = PadButtonFromName(name);
      if (button != PadButton::None || name == "none") {
        b.button = button;
        any = true;
      }
    }
    // Actions with nothing usable stored are not rebound. The changes wait until the loop over the
    // map's actions is done.
    if (any) stored.emplace_back(a.name, b);
  }
  for (const auto& [action, b] : stored) {
    map.BindKey(action, Key::None);
    map.BindButton(action, PadButton::None);
  }
  for (const auto& [action, b] : stored) {
    map.BindKey(action, b.key);
    map.BindButton(action, b.button);
  }
}

// Writes both controls of every action, defaults included, so a later change to the default table
// does not alter bindings already saved. The result is that of the commit.
bool SaveBindings(const ActionMap& map, SettingsStore& store) {
  SettingsBatch batch(store);
  for (const BoundAction& a : map.actions()) {
    store.SetString(KeyOf(kKeyPrefix, a.name), KeyName(a.binding.key));
    store.SetString(KeyOf(kPadPrefix, a.name), PadButtonName(a.binding.button));
  }
  return batch.Commit();
}

// Gives two keys for each action in the map, whether or not the store holds them.
std::vector<std::string> BindingKeys(const ActionMap& map) {
  std::vector<std::string> keys;
  for (const BoundAction& a : map.actions()) {
    keys.push_back(KeyOf(kKeyPrefix, a.name));
    keys.push_back(KeyOf(kPadPrefix, a.name));
  }
  return keys;
}

}  // namespace furrow
