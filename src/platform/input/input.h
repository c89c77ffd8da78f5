#pragma once
// The input state the game reads each frame: keys, the smoothed "Horizontal" and "Vertical"
// axes, mouse, touches, the accelerometer and the back key. A backend (the window, or the
// automation script in headless runs) feeds raw events in; the world advances it once per frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner and y up.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/action_map.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_keys.h"
#include "platform/math/vector.h"

namespace furrow {

// Which of the player's hands was used last: the on-screen controls and tilt give way while a
// gamepad drives, and come back with the next touch or click.
enum class InputDevice { KeyboardMouse, Touch, Gamepad };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, bottom-left origin
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  Input();

  // Game-facing reads.
  bool GetKey(Key key) const { return keys_[Index(key)].down; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)].pressed_this_frame; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].released_this_frame; }
  // The key that went down this frame (the first in the list's order when several did), or
  // Key::None: what a settings screen binds when it waits for the next key pressed.
  Key keyPressedThisFrame() const { return first_key_pressed_; }
  // Smoothed axis in -1..1: "Horizontal" (A/D, Left/Right; the gamepad's left stick) or
  // "Vertical" (W/S, Up/Down; the gamepad's triggers). The pad counts while it was used last.
  float GetAxis(std::string_view axis) const;
  // The unsmoothed axis: -1, 0 or 1 from the keys (or the value an override holds).
  float GetAxisRaw(std::string_view axis) const;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  Vector2 mousePosition() const { return mouse_position_; }
  bool GetMouseButton(int button) const;
  // Notches the mouse wheel turned this frame: positive away from the player (scrolls up).
  float scrollDelta() const { return scroll_delta_; }
  // Device tilt in g: x to the right, y up the screen, z out of the screen (flat: (0, 0, -1)).
  Vector3 acceleration() const { return acceleration_; }
  // The back key: Escape or the pad's Start, or once the game names its back action
  // (`SetBackAction`), whatever the player bound to that.
  bool backPressed() const;
  void SetBackAction(std::string_view action) { back_action_ = action; }
  // "Back" from elsewhere this frame (a menu's pad button).
  void PressBack() { back_this_frame_ = true; }
  // Whether the game has the player's attention: its window has the focus (a phone: the app is
  // in front). `focusLost()` is true for the one frame in which it went away.
  bool focused() const { return focused_; }
  InputDevice lastDevice() const { return last_device_; }

  // The game controller (one: the last one plugged in that is still there).
  Gamepad& pad() { return pad_; }
  const Gamepad& pad() const { return pad_; }
  // The player's actions and their bindings; an action is held or pressed by its key or its
  // pad button.
  ActionMap& actions() { return actions_; }
  const ActionMap& actions() const { return actions_; }
  bool GetAction(std::string_view action) const;
  bool GetActionDown(std::string_view action) const;
  bool focusLost() const { return focus_lost_; }

  // Backend side: raw events as they arrive.
  void SetKey(Key key, bool down);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vector2 position) { mouse_position_ = position; }
  void AddScroll(float notches) { pending_scroll_ += notches; }
  // A finger down, moving, or lifted. Positions in pixels, bottom-left origin.
  void TouchDown(int finger_id, Vector2 position);
  void TouchMove(int finger_id, Vector2 position);
  void TouchUp(int finger_id);
  void SetAcceleration(Vector3 g) { acceleration_ = g; }
  void SetFocused(bool focused);
  // Holds an axis at a raw value (the script's "axis" action); NaN releases it to the keys.
  void OverrideAxis(std::string_view axis, float value);
  void ReleaseAll();

  // Once per frame, before the frame's updates: moves the smoothed axes, settles touch
  // phases and clears the per-frame key edges.
  void BeginFrame(float unscaled_dt);

 private:
  struct KeyState {
    bool down = false;
    bool pressed_this_frame = false;
    bool released_this_frame = false;
    bool pending_press = false;
    bool pending_release = false;
  };
  struct AxisState {
    Key negative, positive, negative_alt, positive_alt;
    float value = 0;
    float override_value;  // NaN when not overridden
  };
  struct Finger {
    int id;
    Vector2 position;
    Vector2 last_frame_position;
    bool began = true;
    bool ended = false;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  const AxisState* FindAxis(std::string_view axis) const;
  float RawAxis(const AxisState& a) const;

  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  Key first_key_pressed_ = Key::None;
  std::array<bool, 3> mouse_buttons_{};
  Vector2 mouse_position_;
  float scroll_delta_ = 0, pending_scroll_ = 0;
  Vector3 acceleration_{0, 0, -1};
  Gamepad pad_;
  ActionMap actions_;
  InputDevice last_device_ = InputDevice::KeyboardMouse;
  std::string back_action_;
  bool back_this_frame_ = false;
  bool focused_ = true;
  bool focus_lost_ = false;          // this frame
  bool pending_focus_lost_ = false;  // since the last frame
  AxisState horizontal_, vertical_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
};

}  // namespace furrow
