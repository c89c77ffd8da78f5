#pragma once
// The game asking to end the run (the menu's exit button). Kept with the world
// (`world.Lasting<QuitRequest>()`); the app loop ends once the frame that asked is drawn.
namespace furrow {

struct QuitRequest {
  bool requested = false;
};

}  // namespace furrow
