#pragma once
// The game hub: one per game map, on the main camera's object. It holds the play state that
// the vehicles and the HUD share (play/play_state.h) and runs the hub's own rules.
#include "platform/scene/declaration.h"
#include "play/component_refs.h"
#include "play/play_state.h"

namespace furrow {

class GameUI : public PlayState {
 public:
  static void Declare(Declaration<GameUI>& d);
};

}  // namespace furrow
