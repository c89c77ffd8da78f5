#pragma once
// On a desktop the player has the keyboard as well as the on-screen controls: whichever was
// used last drives. Holding a driving key switches the hub to keyboard driving; a finger (or
// the mouse) going down on the screen switches it back to the on-screen controls. A phone has
// no keyboard, so there the scene's mode stays.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class ControlModeFollower : public Component {
 public:
  void Update() override;

  static void Declare(Declaration<ControlModeFollower>&) {}
};

}  // namespace furrow
