#pragma once
// Presses the button on its own object when the device's back key (Escape on a desktop) goes
// down, exactly as a tap would: nothing happens while the button is hidden or not
// interactable. On the map it sits on the pause button, so the back key pauses.
#include "platform/scene/component.h"

namespace furrow {

class RunButton final : public Component {
 public:
  void Update() override;

  static void Declare(Declaration<RunButton>& d);
};

}  // namespace furrow
