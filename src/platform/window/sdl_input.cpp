/*
 * Turns raw SDL input into the calls and values the game's Input takes. The scancode table and the
 * two tilt functions hold no state. PointerEmulation is a small state machine: Press starts either
 * one finger or a pinch, Move drags whichever is active and Release ends it, so at most one
 * gesture runs at a time. TouchFingers numbers real touches from 2 up, which keeps them clear of
 * the mouse's ids 0 and 1.
 */
#include "platform/window/sdl_input.h"

#include <algorithm>

namespace furrow {

Key KeyFromScancode(SDL_Scancode code) {
  // The offsets carry over only while Key lists its letters, the digits 1 to 9 and F1 to F12 in
  // SDL's order: SDL_SCANCODE_D is A + 3 and gives Key::A + 3.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    // SDL places 0 after 9, so it falls outside the digit range above.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    default: return Key::None;
  }
}

void PointerEmulation::PlacePinch(Input& input, Vector2 at, bool first) {
  // Two fingers either side of where the pinch began; moving right spreads them.
  const float spread = std::max(8.0f, kPinchSpread + (at.x - pinch_centre_.x));
  // A press at x = 400 puts the fingers at 340 and 460; dragging to 430 gives 310 and 490, and
  // dragging far left stops at 392 and 408.
  const Vector2 a{pinch_centre_.x - spread, pinch_centre_.y}, b{pinch_centre_.x + spread, pinch_centre_.y};
  if (first) {
    input.TouchDown(kMouseFinger, a);
    input.TouchDown(kPinchFinger, b);
  } else {
    input.TouchMove(kMouseFinger, a);
    input.TouchMove(kPinchFinger, b);
  }
}

void PointerEmulation::Press(Input& input, int button, Vector2 at, bool ctrl_held) {
  input.SetMousePosition(at);
  // A second button pressed during a gesture updates the mouse position but starts nothing.
  if (finger_down_ || pinching_) return;
  if (button == SDL_BUTTON_RIGHT || (button == SDL_BUTTON_LEFT && ctrl_held)) {
    pinching_ = true;
    // Kept so that only the button that began the pinch ends it; letting go of Ctrl does not.
    pinch_button_ = button;
    pinch_centre_ = at;
    PlacePinch(input, at, true);
  } else if (button == SDL_BUTTON_LEFT) {
    finger_down_ = true;
    input.TouchDown(kMouseFinger, at);
  }
}

void PointerEmulation::Move(Input& input, Vector2 at) {
  input.SetMousePosition(at);
  if (pinching_) PlacePinch(input, at, false);
  else if (finger_down_) input.TouchMove(kMouseFinger, at);
}

void PointerEmulation::Release(Input& input, int button) {
  if (pinching_ && button == pinch_button_) {
    pinching_ = false;
    input.TouchUp(kMouseFinger);
    input.TouchUp(kPinchFinger);
  } else if (finger_down_ && button == SDL_BUTTON_LEFT) {
    finger_down_ = false;
    input.TouchUp(kMouseFinger);
  }
}

int TouchFingers::IdFor(SDL_FingerID finger) {
  auto it = ids_.find(finger);
  if (it != ids_.end()) return it->second;
  // The lowest id not in use, so ids stay small however many touches a session sees.
  int id = PointerEmulation::kPinchFinger + 1;
  while (std::any_of(ids_.begin(), ids_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
  // With 2 and 3 in use a new finger gets 4; once 2 is forgotten, the next one gets 2.
  ids_.emplace(finger, id);
  return id;
}

Vector3 TiltFromAccelerometer(const float values[3]) {
  // SDL reads gravity as pointing up, away from the ground; the game reads the pull toward it.
  return {-values[0] / SDL_STANDARD_GRAVITY, -values[1] / SDL_STANDARD_GRAVITY, -values[2] / SDL_STANDARD_GRAVITY};
}

Vector3 TiltFromKeys(const Input& input) {
  // Opposite keys held together cancel to 0.
  const float x = (input.GetKey(Key::L) ? 1.0f : 0.0f) - (input.GetKey(Key::J) ? 1.0f : 0.0f);
  const float y = (input.GetKey(Key::I) ? 1.0f : 0.0f) - (input.GetKey(Key::K) ? 1.0f : 0.0f);
  // About 27 degrees of tilt each way.
  return Vector3{x * 0.45f, y * 0.45f, -0.89f}.Normalized();
}

}  // namespace furrow
