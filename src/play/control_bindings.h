#pragma once
// The game's actions for the keyboard and the gamepad, with their default controls, the
// presets the settings offer, and the player's own bindings kept in the settings store under
// keys of ours ("Desktop.Key.<action>" holds a key name, "Desktop.Pad.<action>" a pad button
// name; "none" for a control the player unbound). Driving itself (steering, throttle, brake)
// is the input's axes: the keys W A S D and the arrows, the pad's left stick and triggers.
#include <string_view>
#include <vector>

#include "platform/input/action_map.h"

namespace furrow {

class Input;
class SettingsStore;

namespace actions {
inline constexpr std::string_view kSwitchVehicle = "SwitchVehicle";
inline constexpr std::string_view kCameraView = "CameraView";
inline constexpr std::string_view kWork = "StartStopWork";
inline constexpr std::string_view kDetach = "Detach";
inline constexpr std::string_view kHeadlights = "Headlights";
inline constexpr std::string_view kHorn = "Horn";
inline constexpr std::string_view kGear = "Gear";
inline constexpr std::string_view kUprightReset = "UprightReset";
inline constexpr std::string_view kFullMap = "FullMap";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kHandBrake = "HandBrake";
inline constexpr std::string_view kAxleSplit = "AxleSplit";
inline constexpr std::string_view kAntiLock = "AntiLock";
inline constexpr std::string_view kReloadMap = "ReloadMap";
}  // namespace actions

// Defines the game's actions on `input` with their defaults (once; later calls change nothing).
void UseGameActions(Input& input);

struct BindingPreset {
  std::string_view name;
  std::vector<std::pair<std::string_view, ActionBinding>> bindings;  // the actions it moves
};
// "Default"; "Left hand" (the keyboard's actions moved beside W A S D, for a mouse in the
// right hand); "One side of the pad" (every pad action within reach of the left thumb and
// shoulder, for one-handed play).
const std::vector<BindingPreset>& BindingPresets();
// Starts from the defaults and applies the preset; false for an unknown name.
bool ApplyBindingPreset(ActionMap& map, std::string_view preset);

// The player's bindings from the store over the defaults (a stored name that is no control is
// ignored), and back into it in one batch.
void LoadBindings(Input& input, const SettingsStore& store);
bool SaveBindings(const ActionMap& map, SettingsStore& store);
// Every store key the bindings use (kept by a new game, cleared by erasing everything).
std::vector<std::string> BindingKeys(const ActionMap& map);

}  // namespace furrow
