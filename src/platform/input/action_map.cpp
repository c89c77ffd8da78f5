#include "platform/input/action_map.h"

#include <utility>

namespace furrow {

void ActionMap::Define(std::string_view action, ActionBinding defaults) {
  if (BoundAction* a = FindMutable(action)) {
    a->defaults = defaults;
    return;
  }
  actions_.push_back({std::string(action), defaults, defaults});
}

const BoundAction* ActionMap::Find(std::string_view action) const {
  for (const BoundAction& a : actions_)
    if (a.name == action) return &a;
  return nullptr;
}

BoundAction* ActionMap::FindMutable(std::string_view action) {
  return const_cast<BoundAction*>(std::as_const(*this).Find(action));
}

namespace {

// Gives `control` (one of a binding's two members) to `target`, taking it from any other
// action; returns the name of the one that lost it.
template <class Control>
std::string Bind(std::vector<BoundAction>& actions, BoundAction& target, Control ActionBinding::*member, Control control,
                 Control none) {
  std::string moved;
  if (control != none)
    for (BoundAction& a : actions)
      if (&a != &target && a.binding.*member == control) {
        a.binding.*member = none;
        moved = a.name;
      }
  target.binding.*member = control;
  return moved;
}

}  // namespace

std::string ActionMap::BindKey(std::string_view action, Key key) {
  BoundAction* target = FindMutable(action);
  return target ? Bind(actions_, *target, &ActionBinding::key, key, Key::None) : std::string();
}

std::string ActionMap::BindButton(std::string_view action, PadButton button) {
  BoundAction* target = FindMutable(action);
  return target ? Bind(actions_, *target, &ActionBinding::button, button, PadButton::None) : std::string();
}

void ActionMap::ResetToDefaults() {
  for (BoundAction& a : actions_) a.binding = a.defaults;
}

}  // namespace furrow
