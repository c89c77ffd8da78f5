/*
 * Keeps the actions in a list and moves keys and pad buttons between them. Only the Bind methods
 * take a control away from its former action, so the defaults given to Define must not overlap.
 */
#include "platform/input/action_map.h"

#include <utility>

namespace furrow {

void ActionMap::Define(std::string_view action, ActionBinding defaults) {
  if (BoundAction* a = FindMutable(action)) {
    // A known action keeps its current binding; the new defaults take effect at the next
    // ResetToDefaults.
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

std::string ActionMap::BindKey(std::string_view action, Key key) {
  BoundAction* target = FindMutable(action);
  if (!target) return {};
  std::string moved;
  // None is skipped because many actions may be unbound at once, and each would otherwise count as
  // having lost its key.
  if (key != Key::None)
    for (BoundAction& a : actions_)
      if (&a != target && a.binding.key == key) {
        a.binding.key = Key::None;
        moved = a.name;
      }
  target->binding.key = key;
  return moved;
}

std::string ActionMap::BindButton(std::string_view action, PadButton button) {
  BoundAction* target = FindMutable(action);
  if (!target) return {};
  std::string moved;
  if (button != PadButton::None)
    for (BoundAction& a : actions_)
      if (&a != target && a.binding.button == button) {
        a.binding.button = PadButton::None;
        moved = a.name;
      }
  target->binding.button = button;
  return moved;
}

void ActionMap::ResetToDefaults() {
  for (BoundAction& a : actions_) a.binding = a.defaults;
}

}  // namespace furrow
