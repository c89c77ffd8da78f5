/*
 * Each frame takes the target of the main camera's focus, finds the vehicle controller above it,
 * and shows that vehicle's rpm, speed, gear and settings. SetMeter writes the texts from stored
 * values that SetSpeed and SetGear fill after it, so speed and gear appear one frame late, while
 * the needle's target comes straight from the engine. The axle buttons and toggles go the other
 * way and write into the controller. The buttons are rebuilt when the followed target changes;
 * with no vehicle the last readings stay on screen.
 */
#include "vehicle/dashboard.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "vehicle/camera_focus.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

constexpr float kMilesPerKilometre = 0.621371f;
// The number shown as km/h is the speed in m/s times 3.
constexpr float kSpeedFactor = 3.0f;
// Share of the remaining gap closed per second: a 0.02 s frame moves the needle 0.12 of the way.
constexpr float kNeedleEase = 6.0f;

}  // namespace

Transform* GUIController::FollowedTarget() const {
  // Asked every frame: the running cameras' list, not a walk over every object.
  const Camera* camera = Camera::main(world());
  const CameraFocus* focus = camera ? camera->sceneObject().GetComponent<CameraFocus>() : nullptr;
  return focus ? focus->FocusTarget() : nullptr;
}

CarController* GUIController::Vehicle() const {
  // The camera looks at the vehicle's anchor; the controller is on the vehicle above it.
  const Transform* t = vehicle.get();
  return t ? t->sceneObject().GetComponentInParent<CarController>() : nullptr;
}

void GUIController::Start() {
  gears[0] = "R";
  gears[1] = "N";
  // Gear names are offset by one: index 2 reads "1" and the last index, 21, reads "20".
  for (size_t i = 2; i < gears.size(); ++i) gears[i] = std::to_string(i - 1);
  vehicle = FollowedTarget();
  InitButtons();
}

void GUIController::Update() {
  // Compares the targets of the last two frames, before the new one is read, so the buttons follow
  // a switch one frame later. If Start found a target, the first Update rebuilds them too, as
  // oldVehicle is still empty.
  if (oldVehicle != vehicle) InitButtons();
  oldVehicle = vehicle;
  vehicle = FollowedTarget();
  const CarController* car = Vehicle();
  if (!car) return;
  SetMeter();
  SetSpeed(car->speed * kSpeedFactor);
  SetGear(car->transmission.gear);
  ShowSettings(*car);
}

void GUIController::ShowSettings(const CarController& car) {
  // Without notifying: a toggle's own change would invert the setting again.
  if (Toggle* t = absToggle.get()) t->SetIsOnWithoutNotify(car.abs);
  if (Toggle* t = awdToggle.get()) t->SetIsOnWithoutNotify(car.awd);
}

// The angle falls as the rpm rises and wraps at 0 degrees. With the defaults the sweep is 225 +
// 360 - 315 = 270 degrees: 0 rpm gives 270 - 45 = 225, 5000 gives 135 - 45 = 90, and 10000 gives
// -45, which wraps to 315.
float GUIController::NeedleAngle(float rpmValue) const {
  float a = (zeroRpmAngle + 360 - maxRpmAngle) * (1 - rpmValue / maxRpm) - (360 - maxRpmAngle);
  if (a <= 0) a += 360;
  return a;
}

void GUIController::SetMeter() {
  SetText(unitUI, isMetric ? "km/h" : "mph");
  SetText(gearUI, gearText);
  SetText(speedUI, std::to_string(speed));
  if (const CarController* car = Vehicle()) targetRpm = car->engine.currentRpm;
  // The clamp keeps a frame longer than 1/6 s from overshooting the target.
  rpm += (targetRpm - rpm) * math::Clamp(world().clock().deltaTime() * kNeedleEase, 0.0f, 1.0f);
  if (SceneObject* needle = rpmNeedle.get()) needle->transform().SetLocalEulerAngles({0, 0, NeedleAngle(rpm)});
}

void GUIController::SetSpeed(float currentSpeed) {
  const float v = isMetric ? currentSpeed : currentSpeed * kMilesPerKilometre;
  // 10 m/s arrives as 30 and shows as 30 km/h, or as 18.64 rounded to 19 mph.
  speed = math::RoundHalfEven(v);
}

void GUIController::SetGear(int currentGear) {
  gear = currentGear;
  // A gear outside the table shows as an empty text instead of reading past it.
  gearText = currentGear >= 0 && static_cast<size_t>(currentGear) < gears.size() ? gears[static_cast<size_t>(currentGear)] : "";
}

std::string GUIController::AxleLabel(int nr, bool powered) {
  return "Axle " + std::to_string(nr + 1) + (powered ? " [powered]" : " [passive]");
}

void GUIController::InitButtons() {
  for (const Ref<SceneObject>& b : transaxleButtons)
    if (SceneObject* o = b.get()) world().Destroy(*o);
  transaxleButtons.clear();
  CarController* car = Vehicle();
  if (!car || transaxleButtonTemplate.empty()) return;
  Transform* parent = canvas ? &canvas->transform() : nullptr;
  for (size_t k = 0; k < car->axleInfos.size(); ++k) {
    SceneObject* button = world().scenes().Instantiate(transaxleButtonTemplate, parent);
    if (!button) break;  // the loader has said why
    const int nr = static_cast<int>(k);
    if (auto* rect = button->GetComponent<RectTransform>()) {
      // From the top left: 100 in, 200 down, one button every 50 (a flow on the parent, as the
      // map's dashboard has, places them in its column instead).
      rect->anchorMin = rect->anchorMax = {0, 1};
      rect->anchoredPosition = {100, -200.0f - 50.0f * nr};
    }
    // The index is captured by value, so each button keeps its own axle after the loop moves on.
    if (auto* b = button->GetComponent<Button>()) b->onClick.AddListener([this, nr] { ToggleAxle(nr); });
    if (Text* label = button->GetComponentInChildren<Text>()) label->text = AxleLabel(nr, car->axleInfos[k].motor);
    transaxleButtons.emplace_back(button);
  }
}

void GUIController::ToggleAxle(int nr) {
  CarController* car = Vehicle();
  if (!car || nr < 0 || static_cast<size_t>(nr) >= car->axleInfos.size()) return;
  AxleInfo& axle = car->axleInfos[static_cast<size_t>(nr)];
  // The last powered axle stays powered.
  if (!axle.motor) axle.motor = true;
  else if (car->countPoweredAxles() >= 2) axle.motor = false;
  // The list can be shorter than the axles when InitButtons stopped early; the axle is switched
  // all the same.
  if (static_cast<size_t>(nr) < transaxleButtons.size())
    if (SceneObject* button = transaxleButtons[static_cast<size_t>(nr)].get())
      if (Text* label = button->GetComponentInChildren<Text>()) label->text = AxleLabel(nr, axle.motor);
}

// Flips the vehicle's own setting; ShowSettings brings the toggle into line on a later Update.
void GUIController::ToggleAbs(bool) {
  if (CarController* car = Vehicle()) car->abs = !car->abs;
}

void GUIController::ToggleAwd(bool) {
  if (CarController* car = Vehicle()) car->awd = !car->awd;
}

void GUIController::levelReset() { world().scenes().LoadScene(world().scenes().activeSceneName()); }

void GUIController::Declare(Declaration<GUIController>& d) {
  d.Field("rpmNeedle", &GUIController::rpmNeedle)
      .Field("unitUI", &GUIController::unitUI)
      .Field("speedUI", &GUIController::speedUI)
      .Field("gearUI", &GUIController::gearUI)
      .Field("maxRpm", &GUIController::maxRpm)
      .Field("maxRpmAngle", &GUIController::maxRpmAngle)
      .Field("zeroRpmAngle", &GUIController::zeroRpmAngle)
      .Field("isMetric", &GUIController::isMetric)
      .Field("transaxleButtonTemplate", &GUIController::transaxleButtonTemplate)
      .Field("canvas", &GUIController::canvas)
      .Field("transaxleButtons", &GUIController::transaxleButtons)
      .Field("absToggle", &GUIController::absToggle)
      .Field("awdToggle", &GUIController::awdToggle)
      .Op("InitButtons", &GUIController::InitButtons)
      .Op("ToggleAxle", &GUIController::ToggleAxle)
      .Op("ToggleAbs", &GUIController::ToggleAbs)
      .Op("ToggleAwd", &GUIController::ToggleAwd)
      .Op("levelReset", &GUIController::levelReset)
      .Op("SetMeter", &GUIController::SetMeter)
      .Op("SetSpeed", &GUIController::SetSpeed)
      .Op("SetGear", &GUIController::SetGear);
}

}  // namespace furrow
