#pragma once
// A button: a tap that goes down and comes up on it runs `onClick`.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace furrow {

class Button final : public Selectable {
 public:
  UiEvent<> onClick;

  // Presses the button from code exactly as a tap would (the back key, the automation
  // script): nothing happens while its object is hidden, the component disabled, or the
  // button not interactable.
  void Click();

  bool handlesClick() const override { return true; }
  void OnPointerClick(PointerEventData&) override { Click(); }

  static void Declare(Declaration<Button>& d);
};

}  // namespace furrow
