/*
 * Flips toggles and keeps a group's choice exclusive. Click goes through SetIsOn, which stores the
 * state, runs the event, then turns the group's other lit toggles off through the same method.
 */
#include "platform/ui/toggle.h"

#include "platform/device/user_gesture.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"

namespace furrow {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  ToggleGroup* g = group.get();
  if (!on && g && !g->allowSwitchOff) {
    // A group without an empty choice keeps one toggle on.
    bool another_on = false;
    for (Toggle* t : g->Toggles()) another_on = another_on || (t != this && t->isOn);
    if (!another_on) return;
  }
  // Stored before the others are switched off: each of them then finds this toggle on and passes
  // the check above.
  isOn = on;
  onValueChanged.Invoke(*this, on);
  if (on && g)
    for (Toggle* t : g->Toggles())
      if (t != this && t->isOn) t->SetIsOn(false);
}

void Toggle::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UserGesture gesture;
  SetIsOn(!isOn);
}

void Toggle::Declare(Declaration<Toggle>& d) {
  d.Inherit<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Op("Click", &Toggle::Click)
      .Op("SetIsOn", &Toggle::SetIsOn);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  // Membership lives only in each toggle's `group`, so a fresh search of the world's objects
  // leaves no list to go stale.
  for (SceneObject* obj : world().AllObjects())
    for (Toggle* t : obj->GetComponents<Toggle>())
      if (t->group.get() == this) out.push_back(t);
  return out;
}

void ToggleGroup::Declare(Declaration<ToggleGroup>& d) { d.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace furrow
