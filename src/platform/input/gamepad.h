#pragma once
// A game controller as the game reads it: buttons named by their position on the pad (the
// bottom face button is South whatever its label says), two sticks and two triggers. The
// window feeds raw values in; the stick and trigger shaping (a circular dead zone rescaled
// outside it, a steering curve, a latched throttle for players who cannot hold a trigger) is
// here, in plain numbers.
#include <array>
#include <string_view>

#include "platform/math/vector.h"

namespace furrow {

enum class PadButton {
  None,
  South, East, West, North,  // the four face buttons by position
  Back, Guide, Start,
  LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "south", "left shoulder", "dpad up"...; PadButton::None for an unknown name.
PadButton PadButtonFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);

struct GamepadSettings {
  float deadZone = 0.15f;      // of the stick's travel, measured round (not per axis)
  float steeringCurve = 1.5f;  // exponent: 1 straight, above 1 finer near the centre
  bool throttleToggle = false; // a pull of the right trigger latches full throttle
};

// Zero inside `dead_zone` of the centre, and the rest of the travel rescaled to 0..1 along the
// same direction, so there is no jump at its edge and the rim still reaches 1.
Vector2 CircularDeadZone(Vector2 stick, float dead_zone);
// Sign-keeping power curve of a value in -1..1.
float SteeringCurve(float value, float exponent);

class Gamepad {
 public:
  // Backend side.
  void SetConnected(bool connected);
  void SetButton(PadButton button, bool down);
  void SetAxis(PadAxis axis, float value);  // sticks -1..1 (y down is +), triggers 0..1
  void BeginFrame();

  bool connected() const { return connected_; }
  bool GetButton(PadButton b) const { return buttons_[Index(b)].down && !buttons_[Index(b)].consumed; }
  bool GetButtonDown(PadButton b) const { return buttons_[Index(b)].pressed_this_frame; }
  float axis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
  // Takes this frame's press of `b` for whoever read it first (a menu on screen): the rest of
  // the frame sees no press, and the button reads as up until it is let go.
  void Consume(PadButton b);
  // The button that went down this frame, even one a menu has taken (the first in the list's
  // order when several did), or PadButton::None: what a settings screen binds when it waits
  // for the next button pressed.
  PadButton buttonPressedThisFrame() const { return first_pressed_; }

  // The shaped reads the driver takes: steering -1..1 (left stick, dead zone and curve), and
  // throttle -1..1 (right trigger forward, left trigger brake then reverse).
  float Steering() const;
  float Throttle() const;
  // Something on the pad moved past its dead zone or was pressed this frame.
  bool usedThisFrame() const { return used_this_frame_; }
  bool throttleLatched() const { return latched_; }

  GamepadSettings settings;

 private:
  struct ButtonState {
    bool down = false;
    bool pressed_this_frame = false;
    bool pending_press = false;
    bool consumed = false;  // taken by a menu: up for everyone else until released
  };
  static size_t Index(PadButton b) { return static_cast<size_t>(b); }
  bool connected_ = false;
  std::array<ButtonState, static_cast<size_t>(PadButton::Count)> buttons_{};
  std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
  PadButton first_pressed_ = PadButton::None;
  bool used_this_frame_ = false;
  bool latched_ = false;
  bool right_trigger_was_pulled_ = false;
};

}  // namespace furrow
