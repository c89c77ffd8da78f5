// The gamepad as the game reads it: the round dead zone and its rescaling, the steering curve,
// the triggers and the throttle latch, which hand was used last, and the action bindings with
// their conflicts.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace furrow::test {
namespace {

TEST(Gamepad, TheDeadZoneIsRoundAndTheTravelOutsideItIsRescaled) {
  struct Case {
    Vector2 stick;
    float length;  // of the shaped stick
  } cases[] = {
      {{0.1f, 0.1f}, 0},       // 0.14 from the centre: inside 0.15, though each axis alone is 0.1
      {{0.15f, 0}, 0},         // on the edge: still nothing (no jump when leaving it)
      {{0.575f, 0}, 0.5f},     // halfway through the rest of the travel
      {{1, 0}, 1},             // the rim reaches full
      {{0.8f, 0.8f}, 1},       // a corner past the rim is held at full
      {{NAN, 0}, 0},           // a broken reading is no input
  };
  for (const Case& c : cases) {
    const Vector2 out = CircularDeadZone(c.stick, 0.15f);
    EXPECT_NEAR(out.Length(), c.length, 1e-5f) << c.stick.x << "," << c.stick.y;
  }
  // The direction is kept: a diagonal stays diagonal.
  const Vector2 diagonal = CircularDeadZone({0.5f, 0.5f}, 0.15f);
  EXPECT_NEAR(diagonal.x, diagonal.y, 1e-6f);
  // Just outside the edge is just above zero: continuous.
  EXPECT_LT(CircularDeadZone({0.151f, 0}, 0.15f).Length(), 0.01f);

  EXPECT_FLOAT_EQ(SteeringCurve(0.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(SteeringCurve(-0.5f, 2), -0.25f);
  EXPECT_FLOAT_EQ(SteeringCurve(1, 3), 1);
  EXPECT_FLOAT_EQ(SteeringCurve(-2, 1.5f), -1) << "held to the range";
}

TEST(Gamepad, TriggersDriveAndALatchedThrottleHoldsWithoutTheTrigger) {
  Gamepad pad;
  pad.SetConnected(true);
  pad.SetAxis(PadAxis::RightTrigger, 1);
  pad.BeginFrame();
  EXPECT_FLOAT_EQ(pad.Throttle(), 1);
  pad.SetAxis(PadAxis::LeftTrigger, 1);
  pad.BeginFrame();
  EXPECT_FLOAT_EQ(pad.Throttle(), 0) << "both pulled: they cancel";
  pad.SetAxis(PadAxis::RightTrigger, 0);
  pad.BeginFrame();
  EXPECT_FLOAT_EQ(pad.Throttle(), -1) << "the left trigger brakes, then reverses";
  pad.SetAxis(PadAxis::LeftTrigger, 0.03f);
  pad.BeginFrame();
  EXPECT_FLOAT_EQ(pad.Throttle(), 0) << "a trigger resting off zero does nothing";

  pad.settings.throttleToggle = true;
  pad.SetAxis(PadAxis::LeftTrigger, 0);
  pad.SetAxis(PadAxis::RightTrigger, 0.7f);  // a pull latches
  pad.BeginFrame();
  pad.SetAxis(PadAxis::RightTrigger, 0);     // and the trigger can be let go
  pad.BeginFrame();
  EXPECT_TRUE(pad.throttleLatched());
  EXPECT_FLOAT_EQ(pad.Throttle(), 1);
  pad.SetAxis(PadAxis::RightTrigger, 0.8f);  // another pull lets go
  pad.BeginFrame();
  EXPECT_FALSE(pad.throttleLatched());
  pad.SetAxis(PadAxis::RightTrigger, 0);
  pad.BeginFrame();
  pad.SetAxis(PadAxis::RightTrigger, 0.9f);
  pad.BeginFrame();
  ASSERT_TRUE(pad.throttleLatched());
  pad.SetAxis(PadAxis::LeftTrigger, 0.5f);   // the brake always lets go
  pad.BeginFrame();
  EXPECT_FALSE(pad.throttleLatched());
  // Unplugged: nothing stays held.
  pad.SetConnected(false);
  pad.BeginFrame();
  EXPECT_FLOAT_EQ(pad.Throttle(), 0);
}

TEST(Gamepad, TheAxesFollowWhicheverHandWasUsedLast) {
  Input input;
  input.pad().SetConnected(true);
  input.pad().SetAxis(PadAxis::LeftX, -1);
  input.BeginFrame(1);
  EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1);
  EXPECT_LT(input.GetAxis("Horizontal"), 0);
  // A key wins at once and the keyboard is in charge from then on.
  input.SetKey(Key::D, true);
  input.BeginFrame(1);
  EXPECT_EQ(input.lastDevice(), InputDevice::KeyboardMouse);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1);
  input.SetKey(Key::D, false);
  input.pad().SetAxis(PadAxis::LeftX, 0);
  input.BeginFrame(1);
  // A touch takes over from the pad too.
  input.pad().SetAxis(PadAxis::RightTrigger, 1);
  input.BeginFrame(1);
  EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1);
  input.TouchDown(0, {10, 10});
  input.BeginFrame(1);
  EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0);
}

// What a settings screen waiting for "the next key or button" reads: the press of this frame
// only (not a held one), one of them when several come together, and a pad press even after a
// menu on screen has taken it.
TEST(Gamepad, TheNextKeyOrButtonPressedIsSeenForOneFrameEvenWhenAMenuTookIt) {
  Input input;
  Gamepad& pad = input.pad();
  pad.SetConnected(true);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.keyPressedThisFrame(), Key::None);
  EXPECT_EQ(pad.buttonPressedThisFrame(), PadButton::None);

  input.SetKey(Key::K, true);
  pad.SetButton(PadButton::South, true);
  input.BeginFrame(0.016f);
  pad.Consume(PadButton::South);  // the menu's press
  EXPECT_FALSE(pad.GetButtonDown(PadButton::South));
  EXPECT_EQ(pad.buttonPressedThisFrame(), PadButton::South);
  EXPECT_EQ(input.keyPressedThisFrame(), Key::K);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.keyPressedThisFrame(), Key::None) << "held is no new press";
  EXPECT_EQ(pad.buttonPressedThisFrame(), PadButton::None);

  // Down and up between two frames still counts; two at once give one of them.
  input.SetKey(Key::F5, true);
  input.SetKey(Key::F5, false);
  pad.SetButton(PadButton::DpadLeft, true);
  pad.SetButton(PadButton::North, true);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.keyPressedThisFrame(), Key::F5);
  EXPECT_EQ(pad.buttonPressedThisFrame(), PadButton::North);
  input.SetKey(Key::K, false);
  input.BeginFrame(0.016f);
  EXPECT_EQ(input.keyPressedThisFrame(), Key::None) << "a key let go is no press";
}

TEST(ActionMap, BindingAControlInUseMovesItAndUnbindsTheOldAction) {
  Input input;
  ActionMap& map = input.actions();
  map.Define("Horn", {Key::N, PadButton::LeftStick});
  map.Define("Lights", {Key::H, PadButton::DpadUp});
  map.Define("Pause", {Key::Escape, PadButton::Start});
  input.SetBackAction("Pause");

  EXPECT_EQ(map.BindKey("Lights", Key::N), "Horn");
  EXPECT_EQ(map.Find("Horn")->binding.key, Key::None);
  EXPECT_EQ(map.Find("Lights")->binding.key, Key::N);
  EXPECT_EQ(map.BindButton("Horn", PadButton::DpadUp), "Lights");
  EXPECT_EQ(map.Find("Lights")->binding.button, PadButton::None);
  EXPECT_EQ(map.BindKey("Lights", Key::L), "") << "a free key moves nothing";
  EXPECT_EQ(map.BindKey("Nothing", Key::K), "");
  EXPECT_EQ(map.Find("Nothing"), nullptr);

  input.SetKey(Key::N, true);
  input.BeginFrame(0.016f);
  EXPECT_FALSE(input.GetActionDown("Lights")) << "N went to Lights and then Lights took L";
  input.SetKey(Key::L, true);
  input.pad().SetConnected(true);
  input.pad().SetButton(PadButton::DpadUp, true);
  input.BeginFrame(0.016f);
  EXPECT_TRUE(input.GetActionDown("Lights"));
  EXPECT_TRUE(input.GetActionDown("Horn"));
  EXPECT_TRUE(input.GetAction("Horn"));

  // The back key follows the pause action's binding.
  map.BindKey("Pause", Key::P);
  input.SetKey(Key::Escape, true);
  input.BeginFrame(0.016f);
  EXPECT_FALSE(input.backPressed());
  input.SetKey(Key::P, true);
  input.BeginFrame(0.016f);
  EXPECT_TRUE(input.backPressed());

  map.ResetToDefaults();
  EXPECT_EQ(map.Find("Horn")->binding.key, Key::N);
  EXPECT_EQ(map.Find("Lights")->binding.button, PadButton::DpadUp);
  EXPECT_EQ(map.Find("Pause")->binding.key, Key::Escape);
}

}  // namespace
}  // namespace furrow::test
