#pragma once
// The vehicle roster and the driving HUD, on the main camera's object. The roster keeps the
// ordered list of drivable vehicles and which one the player drives; a switch makes exactly one
// of them the player's, parks the others, points the orbit camera at the new one and hands the
// HUD its controller and fixed camera views. Every frame the HUD turns the on-screen buttons
// into the driven vehicle's inputs and keeps the readouts, the minimap, the field of view and
// the camera views in step with it.
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"
#include "vehicle/driven_vehicle.h"

namespace furrow {

class AudioSource;
class CameraDefault;
class CarController;
class Horn;
class Image;
class RigidBody;
class SceneObject;
class Text;
class Transform;

// The minimap's references, all set in the scene.
struct MiniMapClass {
  Ref<Transform> TargetPoint;        // moved onto the next tutorial target
  Ref<Transform> MissionsIconsRoot;  // nothing reads it
  Ref<Transform> PathFinder;         // the tutorial's guidance marker
  Ref<Transform> MiniMapCamera;      // the overhead camera rig; follows the driven vehicle

  static void Declare(Declaration<MiniMapClass>& d);
};

class VehicleGUI : public Component, public DrivenVehicle {
 public:
  // The roster.
  Ref<Transform> target;                 // root of the driven vehicle
  std::vector<Ref<Transform>> vehciles;  // every drivable vehicle, in switching order
  int curVehicle = 1;                    // the vehicle the next switch drives
  Ref<CarController> carScript;          // the controller of `target`
  std::vector<Ref<Transform>> cameraSwitchView;  // the driven vehicle's fixed views
  int Switch = 0;                        // camera view: 0 orbit, k the fixed view k - 1
  Ref<RigidBody> myBody;                 // the driven vehicle's body, for the upright reset
  MiniMapClass MiniMap;
  Ref<SceneObject> frontLightsOn;        // the headlight button while the lights are on
  Ref<SceneObject> frontLightsOff;       // ... and while they are off
  // The driving HUD.
  Ref<Text> CarSpeed;
  Ref<Image> GearHandle;       // the gear lever: up for drive, down for reverse
  Ref<AudioSource> ReverseBeep;
  float restTime = 0;          // cool-down of the upright reset, seconds
  int GearValue = 0;           // 0 drive, 1 reverse
  int GearMode = 1;            // throttle sign: 1 forward, -1 reverse
  // The implement buttons.
  Ref<Image> DButtonActive;
  Ref<Image> DButtonInActive;
  SpritePtr plow;
  SpritePtr seeder;
  SpritePtr harvest;
  Ref<SceneObject> ButtonConnectedVehicle;  // detach
  Ref<SceneObject> activeVCButton;          // stop work, shown while the implement works
  Ref<SceneObject> InactiveVCButton;        // start work, shown while it is idle

  // Switching.
  void CurrentVehicle();
  void ChangeVehicle();
  void TrunOnLights();
  void TrunOffLights();
  // The HUD's buttons.
  void CarAccelForward(float amount);
  void CarAccelBack(float amount);
  void CarSteer(float amount);
  void CarHandBrake(bool HBrakeing);
  void SwitchGear();
  void CameraSwitch();
  void RestCar();
  // The implement buttons (implement_buttons.cpp): start work on the current field (refused
  // with a warning card when the implement does not fit the field's stage), stop work, detach.
  void ActiveVehicleComponent();
  void InactiveVehicleComponent();
  void DisconnectVehicle();
  // The horn button: the driven vehicle's horn sounds while it (or the key N) is held.
  void CarHorn(bool pressed);

  CarController* DrivenController() const override;

  void Start() override;
  void Update() override;

  static void Declare(Declaration<VehicleGUI>& d);

  // The upright reset: the push (N, over one physics step) and the cool-down (s).
  static constexpr float kResetPush = 500000;
  static constexpr float kResetCoolDown = 2;
  // Height of the minimap camera rig, above the map layer's icons.
  static constexpr float kMiniMapHeight = -250;

 private:
  // The switch: the vehicle at `curVehicle` becomes the driven one, the others park.
  void SwitchToCurrent();
  // The orbit camera on this object, or nullptr.
  CameraDefault* OrbitCamera() const;
  // The driven vehicle's headlight, on or off.
  void SetHeadlight(bool on);
  // The frame's steps after the work progress.
  void FollowWithMiniMap();
  void MoveGearLever(float dt);
  void ShowCameraView(float dt);
  // The desktop keys for the HUD's buttons that have none of their own.
  void ReadHudKeys();
  // Clicks the button on `object` when it is on screen and can be pressed.
  static bool PressShown(const Ref<SceneObject>& object);
  void ToggleHeadlights();
  void ToggleFullMap();
  // Holds the driven vehicle's horn while the button or the key is down; a vehicle left while
  // honking is let go.
  void SoundHorn();

  bool hornButton_ = false;
  Ref<Horn> honking_;
};

}  // namespace furrow
