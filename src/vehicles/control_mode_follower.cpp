#include "vehicles/control_mode_follower.h"

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "play/play_state.h"

namespace furrow {

namespace {

bool DrivingKeyHeld(const Input& input) {
  for (Key key : {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right, Key::Space})
    if (input.GetKey(key)) return true;
  return false;
}

bool FingerWentDown(const Input& input) {
  for (const Touch& touch : input.touches())
    if (touch.phase == TouchPhase::Began) return true;
  return false;
}

}  // namespace

void ControlModeFollower::Update() {
  PlayState* hub = PlayState::manager.in(world());
  if (!hub) return;
  const Input& input = world().input();
  // A gamepad drives through the same axes as the keys; the screen's controls give way to it.
  if (DrivingKeyHeld(input) || input.lastDevice() == InputDevice::Gamepad) hub->controlMode = ControlMode::simple;
  else if (FingerWentDown(input)) hub->controlMode = ControlMode::touch;
}

}  // namespace furrow
