#pragma once
// The on-screen dashboard of the vehicle the camera follows: an rpm needle that eases towards
// the engine rpm, the speed in "km/h" or "mph", the gear as a text, one button per axle that
// switches it between powered and passive, toggles for anti-lock and the torque split, and a
// level reset. It runs every frame on the results of the last physics step.
#include <array>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class CarController;
class SceneObject;
class Text;
class Toggle;
class Transform;

class GUIController : public Component {
 public:
  Ref<SceneObject> rpmNeedle;  // turned about its z axis
  Ref<Text> unitUI;
  Ref<Text> speedUI;
  Ref<Text> gearUI;
  float maxRpm = 10000;       // rpm at the end of the needle's sweep
  float maxRpmAngle = 315;    // needle angle at maxRpm, degrees about z
  float zeroRpmAngle = 225;   // needle angle at 0 rpm
  bool isMetric = true;
  std::string transaxleButtonTemplate;  // a button with a child text, by template name
  Ref<SceneObject> canvas;              // parent of the axle buttons
  std::vector<Ref<SceneObject>> transaxleButtons;
  // The anti-lock and torque-split toggles, kept showing the followed vehicle's settings (they
  // change with the vehicle and with the keyboard too).
  Ref<Toggle> absToggle;
  Ref<Toggle> awdToggle;

  void InitButtons();
  void ToggleAxle(int nr);
  void ToggleAbs(bool toggle);  // the argument is ignored: a UI toggle's value
  void ToggleAwd(bool toggle);
  void levelReset();
  void SetMeter();
  void SetSpeed(float currentSpeed);
  void SetGear(int currentGear);

  // The needle's angle for an eased rpm, degrees about z.
  float NeedleAngle(float rpmValue) const;
  // The label of an axle button.
  static std::string AxleLabel(int nr, bool powered);
  // What the dashboard shows now (for tests and the dump's readers).
  int shownSpeed() const { return speed; }
  const std::string& shownGear() const { return gearText; }

  void Start() override;
  void Update() override;

  static void Declare(Declaration<GUIController>& d);

 private:
  CarController* Vehicle() const;
  Transform* FollowedTarget() const;
  void ShowSettings(const CarController& car);

  Ref<Transform> vehicle;
  Ref<Transform> oldVehicle;
  int speed = 0;
  int gear = 0;
  std::string gearText;
  float rpm = 0;
  float targetRpm = 0;
  std::array<std::string, 22> gears;
};

}  // namespace furrow
