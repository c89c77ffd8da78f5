#pragma once
// The player's actions and the key and pad button bound to each. The game defines its actions
// with their default bindings; the player may bind any control to any action. A control is on
// one action at most: binding it moves it, and the action that had it is left unbound (the
// settings screen shows which). Presets are named sets of bindings the game offers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/gamepad.h"
#include "platform/input/input_keys.h"

namespace furrow {

struct ActionBinding {
  Key key = Key::None;
  PadButton button = PadButton::None;
};

struct BoundAction {
  std::string name;
  ActionBinding binding;
  ActionBinding defaults;
};

class ActionMap {
 public:
  // Adds `action` (or gives it new defaults) bound to its defaults.
  void Define(std::string_view action, ActionBinding defaults);
  const BoundAction* Find(std::string_view action) const;
  const std::vector<BoundAction>& actions() const { return actions_; }

  // Binds `key` (or `button`) to `action`; returns the action that lost it, or "" when none
  // did. Key::None / PadButton::None unbind the action's key or button. An unknown action
  // changes nothing.
  std::string BindKey(std::string_view action, Key key);
  std::string BindButton(std::string_view action, PadButton button);
  void ResetToDefaults();

 private:
  BoundAction* FindMutable(std::string_view action);
  std::vector<BoundAction> actions_;
};

}  // namespace furrow
