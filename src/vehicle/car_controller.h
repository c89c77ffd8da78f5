#pragma once
// The component on every drivable vehicle (car, tractors, combine, road traffic). Every
// physics step it runs the vehicle's models in a fixed order (gearbox, engine, engine sound,
// rear lights, exhaust, driver), then shares the gearbox's torque over the powered axles and
// their wheels, cuts spinning wheels, steers with a speed-sensitive angle, applies the service
// brake (with anti-lock), the holding brake or none, and moves the visible wheels to the
// physics wheels. It also carries the vehicle's farming state, which its collision and
// trigger handlers keep: the implement it hitches, the field it works, the combine's tank.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "vehicle/axle_info.h"
#include "vehicle/engine.h"
#include "vehicle/inputs.h"
#include "vehicle/lighting.h"
#include "vehicle/smoke.h"
#include "vehicle/sound.h"
#include "vehicle/transmission.h"
#include "play/component_refs.h"
#include "play/game_types.h"

namespace furrow {

class Animator;
class Collider;
class RigidBody;
class SceneObject;
class Transform;

class CarController : public Component {
 public:
  bool vehicleIsActive = false;
  bool connectBack = false;  // an implement is hitched
  Ref<Transform> connectedVehicle;
  FarmingVehcile farmingVehcile = FarmingVehcile::Car;
  FarmingComponentMode farmingComponentMode = FarmingComponentMode::Empty;
  std::vector<AxleInfo> axleInfos;  // the gearbox takes its wheel radius from the first left wheel
  Engine engine;
  Transmission transmission;
  Sound sound;
  Lighting lights;
  Smoke smoke;
  Inputs inputs;
  float debTorque = 0;      // sum of the axle torques of the last step (all-wheel drive only)
  float velocity = 0;       // forward speed in the vehicle's frame, m/s
  float speed = 0;          // |velocity|
  float previousSpeed = 0;  // speed of the step before
  int direction = 0;        // -1 rolling backwards, else +1
  float speedSensitiveSteering = 7.0f;
  float maxSteeringAngle = 42.0f;  // degrees at standstill for full steer
  float minSteeringAngle = 20.0f;
  bool awd = true;  // share torque by wheel speed (slower gets more) instead of evenly
  bool brake = false;
  float maxAvailableTorque = 0;  // signed torque at the wheels this step, N·m
  bool wheelSlip = false;
  int motorAxleCount = 0;
  float maxBrakeTorque = 30000.0f;  // whole vehicle; each wheel gets a quarter
  float brakeTorque = 0;
  bool abs = true;
  int seedType = 0;  // 1 wheat, 2 corn
  bool canFarming = false;
  Ref<FarmGround> currentFarm;
  Ref<SceneObject> TrailerPlace;  // combine only: where a trailer takes the grain
  int CombineHarvestStatus = 0;   // combine only: grain tank 0..100
  Ref<Transform> cameraBait;
  Ref<Animator> CombineHarvest;
  std::vector<Ref<Transform>> cameraSwitchView;

  // What the drivetrain reads of one physics wheel, and what it commands.
  struct WheelReading {
    float rpm = 0;
    bool grounded = false;
    float radius = 0.5f;
  };
  struct WheelCommand {
    float motorTorque = 0;
    float brakeTorque = 0;
    bool steers = false;  // only steering axles get a steer angle
    float steerAngle = 0;
  };

  // The number of powered axles.
  int countPoweredAxles();
  // Sets every physics wheel's sub-steps (once, on the first frame).
  void ConfigureWheelSubsteps();
  // Shares `availableTorque` between elements (axles or wheels): the slower gets more. Turns
  // each of `rpms` into its absolute value.
  static std::vector<float> TorqueSplit(const std::vector<bool>& enabled, std::vector<float>& rpms,
                                        float availableTorque);
  // The same into `result` (as long as `rpms`), without allocating: the physics step's form.
  static void SplitTorque(std::span<const uint8_t> enabled, std::span<float> rpms, float availableTorque,
                          std::span<float> result);
  // The wheel-spin test on the physics wheel; also stored in `wheel.slip`.
  bool DetectWheelSlip(WheelInfo& wheel, float vehicleSpeed);
  static bool DetectWheelSlip(WheelInfo& wheel, const WheelReading& reading, float vehicleSpeed);
  void UpdateWheel(WheelInfo& wheel);
  void UpdateWheelVisuals(std::vector<AxleInfo>& axles);
  void Active(bool state) { vehicleIsActive = state; }
  // Whether a combine's unloading spot serves the vehicle the player drives: a tractor or the
  // car with a trailer hitched.
  static bool CanTakeGrain(const CarController* driven);

  // The drivetrain's part of the step on plain numbers: throttle to wheel torque, sharing,
  // spin cut, steering and brakes. `wheels` and `commands` hold the left, then the right wheel
  // of each axle in list order; `hubControlMode` is the game hub's control mode.
  void DriveWheels(std::span<const WheelReading> wheels, ControlMode hubControlMode,
                   std::span<WheelCommand> commands);
  // The steering angle for the current speed and steer input, degrees.
  float SteeringAngle() const;

  // The physics step time (for the models' steps).
  float StepTime() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Hitching an implement driven into, and the buzz of a hard knock (implement_hitching.cpp).
  void OnCollisionEnter(const Collision& collision) override;
  // Trade zones, fields and plants (vehicle_contacts.cpp).
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Declare(Declaration<CarController>& d);

 private:
  void UpdateTrailerPlace();
  // A combine's working head cuts a plant ahead of it into the grain tank.
  void HarvestPlant(SceneObject& plant);
  void MeasureSpeed();
  Ref<RigidBody> body_;
  std::vector<WheelReading> readings_;
  std::vector<WheelCommand> commands_;
  // Scratch for the axle torque split, kept between steps.
  std::vector<uint8_t> axleEnabled_;
  std::vector<float> axleRpms_;
  std::vector<float> axleShares_;
};

}  // namespace furrow
