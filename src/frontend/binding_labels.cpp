/*
 * Turns input identifiers into the words shown on screen. Actions go through a table, while keys
 * and pad buttons have a switch for the special cases and otherwise use the input library's own
 * name in capitals. Nothing here fails: each function returns some text for whatever it is given.
 */
#include "frontend/binding_labels.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "play/control_bindings.h"

namespace furrow {

namespace {

constexpr const char* kNone = "NONE";

std::string Upper(std::string_view s) {
  std::string out(s);
  // std::toupper is undefined for negative values, so each byte is taken as unsigned char first.
  // Letters are changed byte by byte, which suits plain ASCII names.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

}  // namespace

std::string ActionLabel(std::string_view action) {
  using namespace actions;
  // Built on the first call and kept. An action added to the game needs a row here to get a
  // readable label.
  static const std::pair<std::string_view, const char*> kLabels[] = {
      {kSwitchVehicle, "Switch vehicle"}, {kCameraView, "Camera view"}, {kWork, "Start / stop work"},
      {kDetach, "Detach implement"},      {kHeadlights, "Headlights"},  {kHorn, "Horn"},
      {kGear, "Drive / reverse"},         {kUprightReset, "Set upright"}, {kFullMap, "Full map"},
      {kPause, "Pause"},                  {kHandBrake, "Hand brake"},   {kAxleSplit, "Torque split"},
      {kAntiLock, "Anti-lock"},           {kReloadMap, "Reload map"},
  };
  for (const auto& [name, label] : kLabels)
    if (name == action) return label;
  return std::string(action);
}

std::string KeyLabel(Key key) {
  switch (key) {
    case Key::None: return kNone;
    case Key::Escape: return "ESC";
    case Key::Return: return "ENTER";
    case Key::Backspace: return "BKSP";
    case Key::LeftShift: return "L SHIFT";
    case Key::RightShift: return "R SHIFT";
    case Key::LeftCtrl: return "L CTRL";
    case Key::RightCtrl: return "R CTRL";
    // Letters, digits and other keys without a short form of their own end here.
    default: return Upper(KeyName(key));
  }
}

std::string PadButtonLabel(PadButton button) {
  switch (button) {
    case PadButton::None: return kNone;
    case PadButton::South: return "A";
    case PadButton::East: return "B";
    case PadButton::West: return "X";
    case PadButton::North: return "Y";
    case PadButton::LeftStick: return "L STICK";
    case PadButton::RightStick: return "R STICK";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    case PadButton::DpadUp: return "D-PAD UP";
    case PadButton::DpadDown: return "D-PAD DOWN";
    case PadButton::DpadLeft: return "D-PAD LEFT";
    case PadButton::DpadRight: return "D-PAD RIGHT";
    default: return Upper(PadButtonName(button));  // BACK, GUIDE, START
  }
}

// For example "left hand" becomes "LEFT HAND".
std::string PresetLabel(std::string_view preset) { return Upper(preset); }

}  // namespace furrow
