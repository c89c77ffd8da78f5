/*
 * Feeds the hub's wood count to ShowFirstChildren and keeps the limited number it returns.
 */
#include "world/wood_stacks.h"

#include "platform/scene/world.h"
#include "play/play_state.h"
#include "world/shown_children.h"

namespace furrow {

// Sets the stacks without waiting for the first Update.
void WoodStacks::Start() { Update(); }

void WoodStacks::Update() {
  const PlayState* hub = PlayState::manager.in(world());
  shown_ = ShowFirstChildren(transform(), hub ? hub->currentWoods : 0);
}

}  // namespace furrow
