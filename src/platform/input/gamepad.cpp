/*
 * Turns raw pad events into per-frame button presses, steering and throttle. SetButton and SetAxis
 * store what arrives; BeginFrame, called once a frame, publishes the presses gathered since the
 * last call and updates the throttle latch. Steering and Throttle work from the stored axes when
 * asked.
 */
#include "platform/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// Indexed by the PadButton value. The assert below checks only the count, so the order has to be
// kept in step with the enum by hand.
constexpr std::string_view kButtonNames[] = {
    "none", "south", "east", "west", "north", "back", "guide", "start", "left stick", "right stick",
    "left shoulder", "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));

// Triggers rest a little off zero on many pads.
constexpr float kTriggerDeadZone = 0.06f;
// How far a trigger is pulled to count as a pull (the latch) or as use of the pad.
constexpr float kTriggerPull = 0.5f;

float TriggerValue(float raw) {
  return raw <= kTriggerDeadZone ? 0.f : std::min(1.f, (raw - kTriggerDeadZone) / (1 - kTriggerDeadZone));
}

}  // namespace

PadButton PadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kButtonNames); ++i)
    if (kButtonNames[i] == name) return static_cast<PadButton>(i);
  return PadButton::None;
}

std::string_view PadButtonName(PadButton button) {
  const size_t i = static_cast<size_t>(button);
  return i < std::size(kButtonNames) ? kButtonNames[i] : kButtonNames[0];
}

Vector2 CircularDeadZone(Vector2 stick, float dead_zone) {
  const float length = stick.Length();
  // The negated comparison also catches a NaN length.
  if (!(length > dead_zone) || !std::isfinite(length)) return {};
  const float zone = std::clamp(dead_zone, 0.f, 0.95f);
  // Works on the length, so the direction is kept. With a zone of 0.2, a stick at (0.6, 0) becomes
  // 0.4 / 0.8 = 0.5 along x.
  const float scaled = std::min(1.f, (length - zone) / (1 - zone));
  return stick * (scaled / length);
}

float SteeringCurve(float value, float exponent) {
  const float v = std::clamp(value, -1.f, 1.f);
  const float e = std::clamp(exponent, 0.2f, 5.f);
  // The power is taken of the size alone, since a negative base with a fractional exponent gives
  // NaN; the sign is put back after. An exponent of 2 turns -0.5 into -0.25.
  return std::copysign(std::pow(std::fabs(v), e), v);
}

void Gamepad::SetConnected(bool connected) {
  if (connected_ && !connected) {
    // A pad pulled out lets go of everything it held.
    for (ButtonState& b : buttons_) b.down = false;
    axes_ = {};
    latched_ = false;
  }
  connected_ = connected;
}

void Gamepad::SetButton(PadButton button, bool down) {
  if (button == PadButton::None || button == PadButton::Count) return;
  ButtonState& b = buttons_[Index(button)];
  // Only the change from up to down counts, so repeated down events add no press, and a tap
  // released before the next frame is still seen.
  if (down && !b.down) b.pending_press = true;
  if (!down) b.consumed = false;
  b.down = down;
}

void Gamepad::Consume(PadButton button) {
  if (button == PadButton::None || button == PadButton::Count) return;
  ButtonState& b = buttons_[Index(button)];
  b.pressed_this_frame = false;
  if (b.down) b.consumed = true;
}

void Gamepad::SetAxis(PadAxis axis, float value) {
  if (axis == PadAxis::Count || !std::isfinite(value)) return;
  const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
  axes_[static_cast<size_t>(axis)] = std::clamp(value, trigger ? 0.f : -1.f, 1.f);
}

void Gamepad::BeginFrame() {
  used_this_frame_ = false;
  first_pressed_ = PadButton::None;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    ButtonState& b = buttons_[i];
    b.pressed_this_frame = b.pending_press;
    b.pending_press = false;
    // With several presses in one frame, the lowest button value wins, not the earliest press.
    if (b.pressed_this_frame && first_pressed_ == PadButton::None) first_pressed_ = static_cast<PadButton>(i);
    used_this_frame_ = used_this_frame_ || b.pressed_this_frame;
  }
  const Vector2 left = CircularDeadZone({axis(PadAxis::LeftX), axis(PadAxis::LeftY)}, settings.deadZone);
  const Vector2 right = CircularDeadZone({axis(PadAxis::RightX), axis(PadAxis::RightY)}, settings.deadZone);
  const float rt = TriggerValue(axis(PadAxis::RightTrigger)), lt = TriggerValue(axis(PadAxis::LeftTrigger));
  used_this_frame_ = used_this_frame_ || left != Vector2{} || right != Vector2{} || rt > 0 || lt > 0;

  // The latch: a pull of the right trigger sets or clears it, the left trigger clears it.
  const bool pulled = axis(PadAxis::RightTrigger) >= kTriggerPull;
  if (!settings.throttleToggle) latched_ = false;
  else if (pulled && !right_trigger_was_pulled_) latched_ = !latched_;
  // Comes after the toggle, so the left trigger wins when both are pulled together.
  if (lt > 0) latched_ = false;
  right_trigger_was_pulled_ = pulled;
}

float Gamepad::Steering() const {
  const Vector2 left = CircularDeadZone({axis(PadAxis::LeftX), axis(PadAxis::LeftY)}, settings.deadZone);
  return SteeringCurve(left.x, settings.steeringCurve);
}

float Gamepad::Throttle() const {
  // In toggle mode the right trigger's own travel is ignored and forward is either 0 or 1.
  const float forward = settings.throttleToggle ? (latched_ ? 1.f : 0.f) : TriggerValue(axis(PadAxis::RightTrigger));
  return std::clamp(forward - TriggerValue(axis(PadAxis::LeftTrigger)), -1.f, 1.f);
}

}  // namespace furrow
