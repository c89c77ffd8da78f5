// From SDL to the game's input: key positions, the mouse's pinch (two fingers either side of
// where it began, spreading as the mouse moves right) and the tilt readings.
#include <gtest/gtest.h>

#include "platform/window/sdl_input.h"

namespace furrow::test {
namespace {

TEST(SdlInput, KeysByPosition) {
  // Two scancodes share Key::Escape, the Escape key and the Android back key, and a key with no
  // counterpart in the list, such as Caps Lock, must give Key::None.
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_Z, Key::Z},         {SDL_SCANCODE_0, Key::Num0},
      {SDL_SCANCODE_1, Key::Num1},       {SDL_SCANCODE_9, Key::Num9},      {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
      {SDL_SCANCODE_LEFT, Key::Left},    {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
      {SDL_SCANCODE_CAPSLOCK, Key::None},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(KeyFromScancode(code), key) << SDL_GetScancodeName(code);
}

TEST(SdlInput, TheRightButtonPinches) {
  Input input;
  PointerEmulation mouse;
  // The press alone puts both fingers down, 60 either side of x 500, hence 440 and 560.
  mouse.Press(input, SDL_BUTTON_RIGHT, {500, 300}, false);
  input.BeginFrame(0.016f);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(440, 300));
  EXPECT_EQ(input.GetTouch(1).position, Vector2(560, 300));
  // The 20 of upward movement must not show: both fingers stay at y 300.
  mouse.Move(input, {540, 320});  // 40 to the right: each finger 40 further out
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(400, 300));
  EXPECT_EQ(input.GetTouch(1).position, Vector2(600, 300));
  mouse.Release(input, SDL_BUTTON_LEFT);  // not the pinching button
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.touchCount(), 2);
  mouse.Release(input, SDL_BUTTON_RIGHT);
  input.BeginFrame(0.016f);
  // A lifted finger is still reported for one frame, as Ended, and the next BeginFrame drops it.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(SdlInput, TheLeftButtonIsOneFingerAndCtrlMakesItPinch) {
  Input input;
  PointerEmulation mouse;
  mouse.Press(input, SDL_BUTTON_LEFT, {10, 20}, false);
  mouse.Move(input, {30, 20});
  input.BeginFrame(0.016f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(30, 20));
  EXPECT_EQ(input.mousePosition(), Vector2(30, 20));
  mouse.Release(input, SDL_BUTTON_LEFT);
  // Two frames, so that the lifted finger is reported and then gone; otherwise it could add to the
  // count of the pinch below.
  input.BeginFrame(0.016f);
  input.BeginFrame(0.016f);
  mouse.Press(input, SDL_BUTTON_LEFT, {200, 200}, true);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(mouse.pinching());
}

TEST(SdlInput, TiltReadings) {
  // At rest an accelerometer reads plus one g on the axis pointing up, while the tilt points down
  // at unit length, so the sign flips and the reading is divided by gravity.
  const float flat[3] = {0, 0, SDL_STANDARD_GRAVITY};  // face up on a table
  const Vector3 g = TiltFromAccelerometer(flat);
  EXPECT_NEAR(g.z, -1, 1e-5);
  const float upright[3] = {0, SDL_STANDARD_GRAVITY, 0};  // held upright
  EXPECT_NEAR(TiltFromAccelerometer(upright).y, -1, 1e-5);
  Input input;
  // With no key held the tilt is that of a device lying flat.
  EXPECT_NEAR(TiltFromKeys(input).z, -1, 1e-5);
  input.SetKey(Key::L, true);
  input.BeginFrame(0.016f);
  EXPECT_GT(TiltFromKeys(input).x, 0.3f);
  // The sideways lean keeps unit length, so x above 0.3 leaves less than 0.96 for the other axes.
  EXPECT_NEAR(TiltFromKeys(input).Length(), 1, 1e-4);
}

}  // namespace
}  // namespace furrow::test
