#include "play/play_state.h"

#include "platform/scene/world.h"

namespace furrow {

void PlayState::Awake() { world().Publish<PlayState>(*this); }

void PlayState::OnDestroy() { world().Withdraw<PlayState>(*this); }

}  // namespace furrow
