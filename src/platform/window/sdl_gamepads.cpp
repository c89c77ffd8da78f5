/*
 * Feeds one SDL game controller at a time into the game's Gamepad. Open starts the subsystem,
 * after which Handle takes each event: an added device goes to Attach, which makes it the active
 * pad, and a removal clears it. Button and axis events reach the Gamepad only when their instance
 * id matches the active pad's. Close ends both the pad and the subsystem.
 */
#include "platform/window/sdl_gamepads.h"

#include <filesystem>
#include <system_error>

#include "platform/input/gamepad.h"
#include "platform/runtime/log.h"

namespace furrow {

// Returned as an int so that the header needs no definition of PadButton; Handle casts it back.
int PadButtonIndexFromSdl(int sdl_button) {
  // With SDL's label hint off, A/B/X/Y name the bottom, right, left and top face buttons.
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::South);
    case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::East);
    case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::West);
    case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::North);
    case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Back);
    case SDL_CONTROLLER_BUTTON_GUIDE: return static_cast<int>(PadButton::Guide);
    case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return static_cast<int>(PadButton::LeftStick);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return static_cast<int>(PadButton::RightStick);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(PadButton::LeftShoulder);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(PadButton::RightShoulder);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::DpadUp);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::DpadDown);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::DpadLeft);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::DpadRight);
    default: return static_cast<int>(PadButton::None);
  }
}

namespace {

// PadAxis::Count is the answer for an axis that has no counterpart here.
PadAxis AxisFromSdl(int sdl_axis) {
  switch (sdl_axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return PadAxis::Count;
  }
}

}  // namespace

bool SdlGamepads::Open(const std::string& user_mappings) {
  // Buttons by position: a pad whose labels are swapped still has "south" at the bottom.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::Info(std::string("no game controllers: ") + SDL_GetError());
    return false;
  }
  // Set only once the subsystem has started, so Close shuts down just what Open began.
  open_ = true;
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined counts as no file instead of
  // throwing. A file SDL fails to read is logged, and Open still succeeds.
  if (!user_mappings.empty() && std::filesystem::is_regular_file(user_mappings, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(user_mappings.c_str());
    if (added < 0) log::Error("controller mappings " + user_mappings + ": " + SDL_GetError());
    else log::Info("controller mappings: " + std::to_string(added) + " from " + user_mappings);
  }
  // Pads already plugged in arrive as "added" events.
  return true;
}

void SdlGamepads::Close() {
  // The controller is closed while its subsystem still runs. Resetting the fields makes a second
  // Close do nothing.
  if (active_) SDL_GameControllerClose(active_);
  active_ = nullptr;
  active_id_ = -1;
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

void SdlGamepads::Attach(int device_index, Gamepad& pad) {
  // A joystick that SDL has no controller mapping for is passed over, and the current pad stays
  // active.
  if (!SDL_IsGameController(device_index)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) {
    log::Error(std::string("cannot open the game controller: ") + SDL_GetError());
    return;
  }
  // The previous pad is given up only after the new one has opened, so a failed open leaves it in
  // use. SDL counts the opens of a controller, so if both are the same device it stays open.
  if (active_) SDL_GameControllerClose(active_);
  active_ = controller;
  // The device index only serves to open the pad, as it can shift when devices come and go. Later
  // events name the pad by this instance id.
  active_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pad.SetConnected(false);  // what the previous pad held is let go
  pad.SetConnected(true);
  const char* name = SDL_GameControllerName(controller);
  log::Info(std::string("game controller: ") + (name ? name : "unnamed"));
}

bool SdlGamepads::Handle(const SDL_Event& e, Gamepad& pad) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, while in the removal, button and axis events below it is
      // an instance id.
      Attach(e.cdevice.which, pad);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (e.cdevice.which == active_id_) {
        SDL_GameControllerClose(active_);
        active_ = nullptr;
        // SDL gives no pad the id -1, so button and axis events match nothing until another pad is
        // attached.
        active_id_ = -1;
        pad.SetConnected(false);
        log::Info("game controller unplugged");
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Events from a pad that is not active are dropped but still reported as handled.
      if (e.cbutton.which == active_id_)
        pad.SetButton(static_cast<PadButton>(PadButtonIndexFromSdl(e.cbutton.button)),
                      e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      // SDL's 16-bit value is scaled so that 32767 becomes 1 and 16384 about 0.5.
      if (e.caxis.which == active_id_) pad.SetAxis(AxisFromSdl(e.caxis.axis), static_cast<float>(e.caxis.value) / 32767.f);
      return true;
    default: return false;
  }
}

}  // namespace furrow
