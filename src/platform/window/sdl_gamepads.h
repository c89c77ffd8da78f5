#pragma once
// SDL's game controllers into the game's gamepad: opened as they are plugged in, closed as
// they go, buttons by their position on the pad (never by the printed label), sticks and
// triggers scaled to the game's ranges. SDL's own mapping database knows most pads; a
// gamecontrollerdb.txt in the user data folder adds more.
#include <SDL2/SDL.h>

#include <string>

namespace furrow {

class Gamepad;

class SdlGamepads {
 public:
  // Initialises SDL's controller subsystem; `user_mappings` is a mapping file read when it
  // exists. False when SDL has no controller support here (the game plays without).
  bool Open(const std::string& user_mappings);
  void Close();
  // Handles a controller event; false for events of other kinds.
  bool Handle(const SDL_Event& e, Gamepad& pad);

 private:
  void Attach(int device_index, Gamepad& pad);
  SDL_GameController* active_ = nullptr;  // the one the game reads: the last plugged in
  SDL_JoystickID active_id_ = -1;
  bool open_ = false;
};

// The game's button for an SDL controller button (PadButton::None when it has none).
int PadButtonIndexFromSdl(int sdl_button);

}  // namespace furrow
