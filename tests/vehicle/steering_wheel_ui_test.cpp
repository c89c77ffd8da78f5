// The steering wheel on a real screen: a finger on the wheel image turns it through the
// image's pointer hooks, the image turns with it and brightens while held, and the driver
// step reads the wheel through the hub.
#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_system.h"
#include "vehicle/car_controller.h"
#include "vehicle/steering_wheel.h"

namespace furrow::test {
namespace {

// A 1280 × 720 screen with the wheel image centred at (340, 260), 200 pixels across.
const char* kScreen = R"({"objects": [
  {"name": "Hub", "components": [{"type": "SteeringWheel", "fields": {"steeringWheel": "/Canvas/Wheel"}},
                                  {"type": "GameUI", "fields": {"controlMode": "touch",
                                    "WheelSteerUI": "/Canvas", "steeringWheelController": "/Hub"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
   "children": [{"name": "Wheel", "components": [
     {"type": "RectTransform", "fields": {"anchoredPosition": [-300, -100], "sizeDelta": [200, 200]}},
     {"type": "Image"}, {"type": "CanvasGroup"}]}]}]})";

class WheelOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    // As in the game: the world has the settings store, here a fresh one without "Sensitivity".
    world.SetService<SettingsStore>(&store);
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kScreen), "WheelTest", &error)) << error;
    ui.Layout(world, 1280, 720);
    wheel = world.FindByName("Hub")->GetComponent<SteeringWheel>();
    image = &world.FindByPath("/Canvas/Wheel")->transform();
    group = image->sceneObject().GetComponent<CanvasGroup>();
    Frame();
  }
  // One frame as the presenters run it: layout and pointer events, then the world.
  void Frame() {
    ui.Layout(world, 1280, 720);
    ui.ProcessPointers(world);
    world.RunFrame(1.0f / 60);
  }
  float ImageAngle() const { return math::DeltaAngle(0, image->localEulerAngles().z); }

  SettingsStore store;
  World world;
  UiSystem ui;
  SteeringWheel* wheel = nullptr;
  Transform* image = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(WheelOnScreen, AFingerTurnsTheImageAndReleaseSpringsItBack) {
  EXPECT_FLOAT_EQ(group->alpha, wheel->defaultAlpha);
  world.input().TouchDown(0, {440, 260});  // right of the centre, at 90°
  Frame();
  world.input().TouchMove(0, {410.71f, 189.29f});  // down the right side to 135°
  Frame();
  Frame();
  EXPECT_TRUE(wheel->isPressed());
  EXPECT_NEAR(wheel->angle(), 45, 0.05f);
  EXPECT_NEAR(ImageAngle(), -45, 0.05f);  // clockwise on the screen
  EXPECT_FLOAT_EQ(group->alpha, wheel->activeAlpha);
  EXPECT_FLOAT_EQ(wheel->GetInput(), 0.09f);

  // A lifted finger reaches the widgets with the next frame's pointer pass; from then on the
  // wheel returns 10° a frame.
  world.input().TouchUp(0);
  Frame();
  Frame();
  EXPECT_FALSE(wheel->isPressed());
  EXPECT_FLOAT_EQ(group->alpha, wheel->defaultAlpha);
  const float released = wheel->angle();
  EXPECT_LT(released, 45);
  Frame();
  EXPECT_NEAR(wheel->angle(), released - 10, 0.05f);
  EXPECT_NEAR(ImageAngle(), -(released - 10), 0.05f);
}

TEST_F(WheelOnScreen, TheDriverSteersTowardsTheWheelThroughTheHub) {
  world.input().TouchDown(0, {440, 260});
  Frame();
  world.input().TouchMove(0, {350, 160.5f});  // nearly to the bottom: 84.3° of turn
  Frame();
  Frame();
  ASSERT_NEAR(wheel->GetInput(), 0.17f, 1e-6f);

  SceneObject& vehicle = world.CreateObject("Vehicle");
  CarController& car = vehicle.AddComponent<CarController>();
  car.inputs.GameUIScript = Ref<GameUI>(world.FindByName("Hub")->GetComponent<GameUI>());
  const DriverSignals s = car.inputs.Gather(car);
  EXPECT_EQ(s.touchPanel, DriverSignals::Panel::WheelSteer);
  EXPECT_FLOAT_EQ(s.wheelInput, 0.17f);
  car.inputs.Main(car, s, 0.02f);
  EXPECT_FLOAT_EQ(car.inputs.steer, 0.16f);  // 8 per second at a sensitivity of 1 (none stored)

  // A stored sensitivity scales the rate; a stored 0 reads as 1, as the hub and the menu read it.
  for (auto [stored, rate] : {std::pair{2.0f, 2.0f}, {0.5f, 0.5f}, {0.0f, 1.0f}}) {
    store.SetFloat("Sensitivity", stored);
    EXPECT_FLOAT_EQ(car.inputs.Gather(car).sensitivity, rate) << stored;
  }
}

}  // namespace
}  // namespace furrow::test
