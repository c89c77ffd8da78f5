#include "economy/game_ui.h"

namespace furrow {

void GameUI::Declare(Declaration<GameUI>& d) { d.Inherit<PlayState>(); }

}  // namespace furrow
