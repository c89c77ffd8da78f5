#pragma once
// A toggle: a tap flips `isOn` and runs `onValueChanged` with the new state. Toggles of one
// group are exclusive: turning one on turns the others off (each reporting its change).
// Its `graphic` (the check mark) shows only while it is on.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace furrow {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UiEvent<bool> onValueChanged;

  // Sets the state; a change runs onValueChanged (and switches the group's others off).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
  // A tap from code: flips it, as a tap would (refused while hidden or not interactable).
  void Click();

  bool handlesClick() const override { return true; }
  void OnPointerClick(PointerEventData&) override { Click(); }

  static void Declare(Declaration<Toggle>& d);
};

class ToggleGroup final : public Component {
 public:
  bool allowSwitchOff = false;  // off: the one toggle that is on stays on when tapped

  // The group's toggles that exist now (each names its group).
  std::vector<Toggle*> Toggles() const;

  static void Declare(Declaration<ToggleGroup>& d);
};

}  // namespace furrow
