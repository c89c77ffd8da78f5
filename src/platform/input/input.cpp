/*
 * Turns raw backend events into a per-frame picture of keys, axes, scroll and touches. Most
 * setters only note what changed, and BeginFrame publishes it for one frame as key edges, touch
 * phases and smoothed axes, while held keys and mouse buttons change at once. BeginFrame also
 * settles which device was used last, and that choice decides whether the gamepad may drive the
 * axes. Named actions are looked up in the action map and answer to either their key or their pad
 * button.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/math/scalar.h"

namespace furrow {

namespace {

// Indexed by Key, so the order must match the enum exactly. The assert below checks only the count
// and would not notice two swapped names.
constexpr std::string_view kKeyNames[] = {
    "none", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "return", "tab", "backspace", "left shift", "right shift", "left ctrl",
    "right ctrl", "left", "right", "up", "down", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8",
    "f9", "f10", "f11", "f12"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

// Keyboard axes move toward the keys' value at 3 units per second and snap back through zero
// when the opposite key is pressed, which makes steering with keys feel immediate but smooth.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;

}  // namespace

// Case does not matter: "Left Shift" is lowered and matches Key::LeftShift. The unsigned char
// parameter matters because std::tolower is undefined for negative values.
Key KeyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == lower) return static_cast<Key>(i);
  return Key::None;
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }

Input::Input() {
  horizontal_ = {Key::A, Key::D, Key::Left, Key::Right, 0, NAN};
  vertical_ = {Key::S, Key::W, Key::Down, Key::Up, 0, NAN};
}

const Input::AxisState* Input::FindAxis(std::string_view axis) const {
  if (axis == "Horizontal") return &horizontal_;
  if (axis == "Vertical") return &vertical_;
  return nullptr;
}

// An override wins outright, then the keys, then the pad. Opposite keys cancel to 0, which lets
// the pad through if it was the last device used.
float Input::RawAxis(const AxisState& a) const {
  if (!std::isnan(a.override_value)) return a.override_value;
  float v = 0;
  if (GetKey(a.positive) || GetKey(a.positive_alt)) v += 1;
  if (GetKey(a.negative) || GetKey(a.negative_alt)) v -= 1;
  if (v == 0 && last_device_ == InputDevice::Gamepad && pad_.connected())
    v = &a == &horizontal_ ? pad_.Steering() : pad_.Throttle();
  return v;
}

float Input::GetAxis(std::string_view axis) const {
  const AxisState* a = FindAxis(axis);
  if (!a) return 0;
  // An override skips the smoothing for readers, but BeginFrame still moves the smoothed value
  // toward it, so releasing the override continues from that value.
  if (!std::isnan(a->override_value)) return a->override_value;
  return a->value;
}

float Input::GetAxisRaw(std::string_view axis) const {
  const AxisState* a = FindAxis(axis);
  return a ? RawAxis(*a) : 0;
}

bool Input::GetAction(std::string_view action) const {
  const BoundAction* a = actions_.Find(action);
  return a && ((a->binding.key != Key::None && GetKey(a->binding.key)) ||
               (a->binding.button != PadButton::None && pad_.GetButton(a->binding.button)));
}

bool Input::GetActionDown(std::string_view action) const {
  const BoundAction* a = actions_.Find(action);
  return a && ((a->binding.key != Key::None && GetKeyDown(a->binding.key)) ||
               (a->binding.button != PadButton::None && pad_.GetButtonDown(a->binding.button)));
}

bool Input::backPressed() const {
  if (back_this_frame_) return true;
  // A back action found in the map replaces Escape and Start entirely; they count only while no
  // such action exists.
  if (!back_action_.empty() && actions_.Find(back_action_)) return GetActionDown(back_action_);
  return GetKeyDown(Key::Escape) || pad_.GetButtonDown(PadButton::Start);
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < 3 && mouse_buttons_[static_cast<size_t>(button)];
}

void Input::SetKey(Key key, bool down) {
  if (key == Key::None || key == Key::Count) return;
  KeyState& k = keys_[Index(key)];
  // Only a change of state counts, so repeated down events from a held key give no new press. A
  // tap that starts and ends between two frames sets both pending flags, and the next frame
  // reports both edges although the key is already up.
  if (down && !k.down) k.pending_press = true;
  if (!down && k.down) k.pending_release = true;
  k.down = down;
}

void Input::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) mouse_buttons_[static_cast<size_t>(button)] = down;
}

void Input::TouchDown(int finger_id, Vector2 position) {
  // A second down for a live finger just moves it. If that id has lifted but the lift is not yet
  // reported, a new entry is added, so the next frame shows both an Ended and a Began touch.
  for (Finger& f : fingers_)
    if (f.id == finger_id && !f.ended) {
      f.position = position;
      return;
    }
  fingers_.push_back({finger_id, position, position, true, false});
}

void Input::TouchMove(int finger_id, Vector2 position) {
  for (Finger& f : fingers_)
    if (f.id == finger_id && !f.ended) f.position = position;
}

void Input::TouchUp(int finger_id) {
  for (Finger& f : fingers_)
    if (f.id == finger_id) f.ended = true;
}

void Input::OverrideAxis(std::string_view axis, float value) {
  if (axis == "Horizontal") horizontal_.override_value = value;
  if (axis == "Vertical") vertical_.override_value = value;
}

void Input::ReleaseAll() {
  // Going through SetKey gives each held key a release edge next frame. Fingers are likewise
  // marked ended, not erased, so the game still sees their Ended phase.
  for (size_t i = 0; i < keys_.size(); ++i) SetKey(static_cast<Key>(i), false);
  for (Finger& f : fingers_) f.ended = true;
  mouse_buttons_ = {};
  horizontal_.override_value = vertical_.override_value = NAN;
}

void Input::SetFocused(bool focused) {
  // Regaining focus before the next frame does not cancel the pending loss, so a brief switch away
  // is still reported.
  if (focused_ && !focused) pending_focus_lost_ = true;
  focused_ = focused;
}

void Input::BeginFrame(float unscaled_dt) {
  focus_lost_ = std::exchange(pending_focus_lost_, false);
  scroll_delta_ = std::exchange(pending_scroll_, 0.0f);
  back_this_frame_ = false;
  first_key_pressed_ = Key::None;
  for (size_t i = 0; i < keys_.size(); ++i) {
    KeyState& k = keys_[i];
    k.pressed_this_frame = k.pending_press;
    k.released_this_frame = k.pending_release;
    k.pending_press = k.pending_release = false;
    if (k.pressed_this_frame && first_key_pressed_ == Key::None) first_key_pressed_ = static_cast<Key>(i);
  }
  const bool key_pressed = first_key_pressed_ != Key::None;
  pad_.BeginFrame();
  // Later checks win: a key press beats the pad, and a new touch beats both. This must run before
  // the axes below, because RawAxis reads last_device_.
  if (pad_.connected() && pad_.usedThisFrame()) last_device_ = InputDevice::Gamepad;
  if (key_pressed) last_device_ = InputDevice::KeyboardMouse;
  for (const Finger& f : fingers_)
    if (f.began) last_device_ = InputDevice::Touch;
  if (!pad_.connected() && last_device_ == InputDevice::Gamepad) last_device_ = InputDevice::KeyboardMouse;
  for (AxisState* a : {&horizontal_, &vertical_}) {
    const float target = RawAxis(*a);
    // Reversing starts from zero instead of unwinding the old direction: at 0.6 with target -1, a
    // 0.02 s frame gives 0, then -0.06.
    if (target != 0 && a->value != 0 && math::Sign(target) != math::Sign(a->value)) a->value = 0;
    const float rate = target == 0 ? kAxisGravity : kAxisSensitivity;
    a->value = math::MoveTowards(a->value, target, rate * unscaled_dt);
  }
  // Touches: a finger lifted last frame is gone now; this frame reports the rest.
  touches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.began ? Vector2{} : f.position - f.last_frame_position;
    // Ended is tested first, so a finger that landed and lifted between frames is reported once,
    // as Ended with no movement.
    if (f.ended) t.phase = TouchPhase::Ended;
    else if (f.began) t.phase = TouchPhase::Began;
    else if (t.deltaPosition == Vector2{}) t.phase = TouchPhase::Stationary;
    else t.phase = TouchPhase::Moved;
    touches_.push_back(t);
    f.began = false;
    f.last_frame_position = f.position;
  }
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
}

}  // namespace furrow
