#pragma once
// What the controls screen calls the player's actions, keys, pad buttons and presets. Pad buttons are
// named by where they sit (the bottom face button is "A" whatever its label says), as the
// controls table does.
#include <string>
#include <string_view>

#include "platform/input/gamepad.h"
#include "platform/input/input_keys.h"

namespace furrow {

// "Switch vehicle", "Start / stop work"...; an action the screen does not know by its own name.
std::string ActionLabel(std::string_view action);
// "F", "SPACE", "L SHIFT", "F12"; "NONE" for no key.
std::string KeyLabel(Key key);
// "A", "LB", "D-PAD UP", "START"; "NONE" for no button.
std::string PadButtonLabel(PadButton button);
// A preset's button: "LEFT HAND".
std::string PresetLabel(std::string_view preset);

}  // namespace furrow
