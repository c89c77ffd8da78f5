#pragma once
// From SDL's events to the game's input state: keys by their position on the keyboard, the
// mouse as a finger (and a two-finger pinch), touch-screen fingers, and the tilt of the device
// (the accelerometer, or four keys standing in for it).
#include <SDL2/SDL.h>

#include <unordered_map>

#include "platform/input/input.h"

namespace furrow {

// The game's key for an SDL scancode; Key::None for keys the game does not know.
Key KeyFromScancode(SDL_Scancode code);

// The mouse standing in for fingers. Positions are screen pixels, bottom-left origin.
class PointerEmulation {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kPinchFinger = 1;
  static constexpr float kPinchSpread = 60;  // pixels from the pointer to each pinch finger at the start

  void Press(Input& input, int button, Vector2 at, bool ctrl_held);
  void Move(Input& input, Vector2 at);
  void Release(Input& input, int button);
  bool pinching() const { return pinching_; }

 private:
  void PlacePinch(Input& input, Vector2 at, bool first);
  bool finger_down_ = false;
  bool pinching_ = false;
  int pinch_button_ = 0;
  Vector2 pinch_centre_;
};

// Touch-screen fingers under small ids of their own (after the mouse's two).
class TouchFingers {
 public:
  int IdFor(SDL_FingerID finger);
  void Forget(SDL_FingerID finger) { ids_.erase(finger); }

 private:
  std::unordered_map<SDL_FingerID, int> ids_;
};

// Device tilt in g (x right, y up the screen, z out of it; flat is (0, 0, -1)) from SDL's
// accelerometer reading in m/s², which points away from the ground.
Vector3 TiltFromAccelerometer(const float values[3]);
// The keyboard's stand-in: I and K tilt forward and back, J and L left and right.
Vector3 TiltFromKeys(const Input& input);

}  // namespace furrow
