// The dashboard: the needle's sweep, the speed in either unit rounded half to even, the gear
// label, and axle buttons that never leave a vehicle without a powered axle.
#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "vehicle/camera_focus.h"
#include "vehicle/car_controller.h"
#include "vehicle/dashboard.h"

namespace furrow::test {
namespace {

TEST(Dashboard, NeedleSweepsThroughZeroFromLowToHigh) {
  GUIController d;
  struct Case {
    float rpm, angle;
  } cases[] = {{0, 225}, {5000, 90}, {10000, 315}, {2500, 157.5f}, {7500, 22.5f}, {9000, 342}};
  for (const Case& c : cases) EXPECT_NEAR(d.NeedleAngle(c.rpm), c.angle, 1e-3f) << c.rpm;
}

TEST(Dashboard, SpeedRoundsHalfToEvenInEitherUnit) {
  GUIController d;
  struct Case {
    float value;
    bool metric;
    int shown;
  } cases[] = {{30, true, 30}, {30, false, 19}, {7.5f, true, 8}, {1.5f, true, 2}, {2.5f, true, 2}, {0.5f, true, 0}};
  for (const Case& c : cases) {
    d.isMetric = c.metric;
    d.SetSpeed(c.value);
    EXPECT_EQ(d.shownSpeed(), c.shown) << c.value << (c.metric ? " km/h" : " mph");
  }
}

// The camera focus the dashboard follows, standing in for the orbit camera.
class Focus : public Component, public CameraFocus {
 public:
  Ref<Transform> target;
  Transform* FocusTarget() const override { return target.get(); }
  void Knock(float) override {}
  static void Declare(Declaration<Focus>&) {}
};

TEST(Dashboard, ShowsTheFollowedVehicleAndKeepsItsLastPoweredAxle) {
  World world;
  SceneObject& vehicle = world.CreateObject("Tractor");
  CarController& car = vehicle.AddComponent<CarController>();
  car.axleInfos.resize(2);
  car.axleInfos[1].motor = false;
  car.SetEnabled(false);  // the gearbox would pick its own gear; the test sets it
  SceneObject& anchor = world.CreateObject("CameraBait", &vehicle.transform());
  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<Camera>();
  camera.AddComponent<Focus>().target = Ref<Transform>(&anchor.transform());
  SceneObject& gearText = world.CreateObject("Gear");
  Text& gearUI = gearText.AddComponent<Text>();
  GUIController& dash = world.CreateObject("Dashboard").AddComponent<GUIController>();
  dash.gearUI = Ref<Text>(&gearUI);

  car.transmission.gear = 0;
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);
  EXPECT_EQ(dash.shownGear(), "R");
  EXPECT_EQ(gearUI.text, "R");
  for (auto [index, label] : {std::pair{1, "N"}, {2, "1"}, {5, "4"}}) {
    car.transmission.gear = index;
    world.RunFrame(0.02f);
    EXPECT_EQ(dash.shownGear(), label);
  }

  dash.ToggleAxle(0);  // the only powered one: stays powered
  EXPECT_TRUE(car.axleInfos[0].motor);
  dash.ToggleAxle(1);  // passive to powered
  EXPECT_TRUE(car.axleInfos[1].motor);
  dash.ToggleAxle(0);  // now one of two: may go passive
  EXPECT_FALSE(car.axleInfos[0].motor);
  dash.ToggleAxle(1);  // the last one again
  EXPECT_TRUE(car.axleInfos[1].motor);
  dash.ToggleAxle(7);  // no such axle: nothing
  EXPECT_EQ(GUIController::AxleLabel(0, false), "Axle 1 [passive]");

  // The toggles show the vehicle's settings, whoever changed them, and a tap flips the setting.
  Toggle& abs = world.CreateObject("ABS").AddComponent<Toggle>();
  dash.absToggle = Ref<Toggle>(&abs);
  abs.onValueChanged.AddListener([&dash](bool on) { dash.ToggleAbs(on); });
  car.abs = false;  // as the keyboard's E does
  world.RunFrame(0.02f);
  EXPECT_FALSE(abs.isOn);
  abs.Click();
  EXPECT_TRUE(car.abs);
  world.RunFrame(0.02f);
  EXPECT_TRUE(abs.isOn);
}

}  // namespace
}  // namespace furrow::test
