#pragma once
// The gamepad's shaping as the player chose it (dead zone, steering curve, cruise), under keys
// of ours in the settings store, and the player's controls as a whole put onto the input at
// start and whenever the store changed under them (an erase).
#include "platform/input/gamepad.h"

namespace furrow {

class Input;
class SettingsStore;

// What the settings screen offers; stored values are held to it.
inline constexpr float kPadDeadZoneMin = 0, kPadDeadZoneMax = 0.5f;
inline constexpr float kPadCurveMin = 0.5f, kPadCurveMax = 3;

// The stored shaping, each value held to its range; the defaults without a store or a key.
GamepadSettings ReadPadSettings(const SettingsStore* store);
// All three, in one batch.
void SavePadSettings(SettingsStore& store, const GamepadSettings& settings);

// The game's actions at their defaults with the player's bindings over them, and the pad's
// shaping, all from `store` (nothing stored: every default).
void ApplyStoredControls(Input& input, const SettingsStore* store);

}  // namespace furrow
