// A game controller plugged in while the map runs: SDL's virtual joystick (no hardware, no
// window: it runs under the dummy video driver) goes through the same controller code as a
// real pad. Its right trigger drives the tractor forward, the left stick steers it, a tap on
// the screen gives the on-screen controls back, and its top face button switches vehicle.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/game_ui.h"
#include "platform/physics/rigid_body.h"
#include "platform/window/sdl_gamepads.h"
#include "support/shipped_map_test.h"
#include "vehicle/car_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow::test {
namespace {

class GamepadOnTheMap : public ShippedMapTest {
 protected:
  void SetUp() override {
    ShippedMapTest::SetUp();
    if (HasFatalFailure()) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_TRUE(pads.Open("")) << SDL_GetError();
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Frames(2);  // the "added" event opens it
    ASSERT_TRUE(world.input().pad().connected());
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    // A virtual pad's triggers map the whole axis onto 0..1: at rest they sit at its bottom.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    hub = GameUI::manager.in(world);
    ASSERT_NE(hub, nullptr);
  }
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    pads.Close();
  }
  // Frames of the game, each with the controller's events handed to the input first.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      SDL_PumpEvents();
      while (SDL_PollEvent(&e)) pads.Handle(e, world.input().pad());
      world.RunFrame(0.02f);
    }
  }
  void Axis(SDL_GameControllerAxis axis, float value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const float raw = trigger ? -32768 + value * 65535 : value * 32767;
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(raw));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
  }
  void Tap(SDL_GameControllerButton button) {
    Button(button, true);
    Frames(2);
    Button(button, false);
    Frames(2);
  }
  bool Shown(const char* path) {
    const SceneObject* o = world.FindByPath(path, true);
    return o && o->activeInHierarchy();
  }
  const CarController& Driven() { return *hub->vehicleGUI->carScript; }

  SdlGamepads pads;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
  GameUI* hub = nullptr;
};

TEST_F(GamepadOnTheMap, TheTriggerDrivesTheStickSteersAndTheTopButtonSwitchesVehicle) {
  hub->SelectControlMode("Buttons");  // a new game: the player chooses the on-screen buttons
  const CarController& tractor = Driven();
  const Vector3 start = tractor.transform().position();
  const float heading = tractor.transform().eulerAngles().y;

  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Frames(150);
  EXPECT_EQ(world.input().lastDevice(), InputDevice::Gamepad);
  EXPECT_EQ(hub->controlMode, ControlMode::simple) << "the on-screen controls give way to the pad";
  const float straight = Vector3::Distance(tractor.transform().position(), start);
  EXPECT_GT(straight, 5) << "three seconds of full throttle";
  EXPECT_GT(tractor.speed, 1);

  Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  Frames(150);
  float turned = tractor.transform().eulerAngles().y - heading;
  while (turned > 180) turned -= 360;
  while (turned < -180) turned += 360;
  EXPECT_GT(turned, 10) << "the stick to the right turns it right";

  // Let go and hold the left trigger: it brakes to a stop, then reverses.
  Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
  float slowest = tractor.speed;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    slowest = std::min(slowest, tractor.speed);
  }
  EXPECT_LT(slowest, 0.3f);
  const Vector3 velocity = tractor.sceneObject().GetComponent<RigidBody>()->velocity();
  EXPECT_LT(Vector3::Dot(velocity, tractor.transform().forward()), -0.5f) << "backing up";
  Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  Frames(5);

  // A finger on the screen takes over again.
  world.input().TouchDown(3, {5, 5});
  Frames(1);
  world.input().TouchUp(3);
  Frames(1);
  EXPECT_EQ(hub->controlMode, ControlMode::touch);

  // The top face button (by position): the next vehicle.
  Button(SDL_CONTROLLER_BUTTON_Y, true);
  Frames(2);
  Button(SDL_CONTROLLER_BUTTON_Y, false);
  Frames(2);
  EXPECT_NE(&Driven(), &tractor);

  // Unplugged: nothing stays pulled.
  Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  Frames(2);
  SDL_JoystickDetachVirtual(device);
  device = -1;
  Frames(2);
  EXPECT_FALSE(world.input().pad().connected());
  EXPECT_FLOAT_EQ(world.input().GetAxisRaw("Vertical"), 0);
}

// The menus with the pad alone: the D-pad moves the focus, the bottom face button presses, the
// right one goes back; while a panel is up the pad's buttons are the panel's, not the HUD's.
TEST_F(GamepadOnTheMap, TheDpadAndFaceButtonsWorkTheControlChoiceAndThePauseMenu) {
  ASSERT_TRUE(Shown("/Canvas/Control Mode")) << "a new game asks how to drive";
  Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press focuses the top left choice
  ASSERT_TRUE(services.ui.focusRing().has_value()) << "a focus ring on the first choice";
  Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Shown("/Canvas/Control Mode"));
  EXPECT_EQ(store.GetString("ControlMode"), "WheelSteer") << "the choice right of the buttons";
  EXPECT_GT(world.clock().timeScale, 0);

  // Start pauses; in the menu the D-pad's up does not switch the headlights on underneath.
  const bool lights = Shown("/Canvas/Panels/Controls/Lights On");
  Tap(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(Shown("/Canvas/Pause Menu"));
  EXPECT_EQ(world.clock().timeScale, 0);
  Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(Shown("/Canvas/Panels/Controls/Lights On"), lights);
  EXPECT_TRUE(services.ui.focusRing().has_value());
  // The right face button goes back: the menu's resume.
  Tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(Shown("/Canvas/Pause Menu"));
  EXPECT_GT(world.clock().timeScale, 0);
  // The tutorial's first card is still up over the HUD: the pad reads it and closes it.
  ASSERT_TRUE(Shown("/Canvas/Tutorials/Card 0"));
  Tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(Shown("/Canvas/Tutorials/Card 0"));
  EXPECT_FALSE(services.ui.focusRing().has_value()) << "no ring over the driving HUD";
}

}  // namespace
}  // namespace furrow::test
