#include "vehicle/car_controller.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/physics/physics_wheel.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/driven_vehicle.h"

namespace furrow {

namespace {

constexpr float kRpmToRadPerSecond = 0.10472f;
// Every wheel runs the same fine sub-steps at any speed.
constexpr float kSubstepSpeedThreshold = 5.0f;
constexpr int kSubstepsBelow = 20;
constexpr int kSubstepsAbove = 20;
// A wheel spins when its surface outruns the vehicle by this much and this fraction more.
constexpr float kSlipMargin = 3.0f;
constexpr float kSlipSpeedFactor = 1.5f;
// Throttle the other way than the vehicle rolls brakes it above this speed.
constexpr float kReverseBrakeThrottle = 0.2f;
constexpr float kReverseBrakeSpeed = 0.2f;
// Anti-lock works above this speed; it releases a wheel turning slower than the factor times
// the speed (the two sides release at different rpm).
constexpr float kAntiLockSpeed = 0.5f;
constexpr float kAntiLockLeftFactor = 2.0f;
constexpr float kAntiLockRightFactor = 5.0f;
// On-screen controls with no pedal pressed hold the vehicle with this brake on every wheel.
constexpr float kHoldingBrakeTorque = 500.0f;

PhysicsWheel* WheelOf(const WheelInfo& w) { return w.collider.get(); }

}  // namespace

float CarController::StepTime() const { return world().clock().deltaTime(); }

void CarController::Awake() {
  body_ = Ref<RigidBody>(sceneObject().GetComponent<RigidBody>());
  if (const SceneObject* camera = world().FindWithTag("MainCamera")) inputs.GameUIScript = FindNamed<GameUI>(*camera);
  if (inputs.vehicleMode == VehicleMode::AICar) inputs.AIVScript = FindNamed<AIVehicle>(sceneObject());
}

void CarController::Start() {
  // The wheels' sub-steps are set once: they never change while the vehicle lives.
  ConfigureWheelSubsteps();
  motorAxleCount = countPoweredAxles();
}

void CarController::FixedUpdate() {
  // The combine's unloading spot is open only to a trailer that can use it.
  if (farmingVehcile == FarmingVehcile::Combine) UpdateTrailerPlace();

  // The models, in this order: the first five see the driver of the step before.
  transmission.Main(*this);
  engine.Main(*this);
  sound.Main(*this);
  lights.Main(*this);
  smoke.Main(*this);
  inputs.Main(*this);

  // Powered axles, then the vehicle's own speed.
  motorAxleCount = countPoweredAxles();
  MeasureSpeed();

  // The drivetrain's work, on what the physics wheels report now.
  // (assign keeps the buffers' capacity: no allocation after the first step)
  readings_.assign(axleInfos.size() * 2, WheelReading{});
  commands_.assign(axleInfos.size() * 2, WheelCommand{});
  for (size_t i = 0; i < axleInfos.size(); ++i) {
    const WheelInfo* sides[2] = {&axleInfos[i].leftWheel, &axleInfos[i].rightWheel};
    for (int s = 0; s < 2; ++s) {
      if (const PhysicsWheel* w = WheelOf(*sides[s])) readings_[2 * i + s] = {w->rpm(), w->isGrounded(), w->radius};
    }
  }
  const PlayState* hub = PlayState::manager.in(world());
  DriveWheels(readings_, hub ? hub->controlMode : ControlMode::simple, commands_);
  for (size_t i = 0; i < axleInfos.size(); ++i) {
    const WheelInfo* sides[2] = {&axleInfos[i].leftWheel, &axleInfos[i].rightWheel};
    for (int s = 0; s < 2; ++s) {
      PhysicsWheel* w = WheelOf(*sides[s]);
      if (!w) continue;
      const WheelCommand& c = commands_[2 * i + s];
      if (c.steers) w->steerAngle = c.steerAngle;
      w->motorTorque = c.motorTorque;
      w->brakeTorque = c.brakeTorque;
    }
  }

  // The visible wheels follow the physics wheels.
  UpdateWheelVisuals(axleInfos);
}

void CarController::UpdateTrailerPlace() {
  if (!TrailerPlace) return;
  const PlayState* hub = PlayState::manager.in(world());
  const DrivenVehicle* roster = hub ? hub->sceneObject().GetComponent<DrivenVehicle>() : nullptr;
  TrailerPlace->SetActive(CanTakeGrain(roster ? roster->DrivenController() : nullptr));
}

bool CarController::CanTakeGrain(const CarController* driven) {
  return driven &&
         (driven->farmingVehcile == FarmingVehcile::Tractor || driven->farmingVehcile == FarmingVehcile::Car) &&
         driven->farmingComponentMode == FarmingComponentMode::Trailer;
}

void CarController::MeasureSpeed() {
  previousSpeed = speed;
  Vector3 local;
  if (const RigidBody* body = body_.get()) local = transform().InverseTransformDirection(body->velocity());
  velocity = local.z;
  speed = std::fabs(velocity);
  direction = velocity < 0 ? -1 : 1;
}

float CarController::SteeringAngle() const {
  return maxSteeringAngle / (1.0f + speedSensitiveSteering * speed / 100.0f) * inputs.xAxis;
}

void CarController::DriveWheels(std::span<const WheelReading> wheels, ControlMode hubControlMode,
                                std::span<WheelCommand> commands) {
  const size_t axleCount = axleInfos.size();
  auto left = [&](size_t i) -> const WheelReading& { return wheels[2 * i]; };
  auto right = [&](size_t i) -> const WheelReading& { return wheels[2 * i + 1]; };

  // In reverse the ratio and the throttle are both negative: the product drives backwards.
  const float throttle = transmission.gear == 0 ? -inputs.yAxis : inputs.yAxis;
  maxAvailableTorque = transmission.toWheelTorque * throttle;

  // Steering shrinks with speed.
  const float steerAngle = SteeringAngle();

  // Axle speeds, signs dropped.
  for (size_t i = 0; i < axleCount; ++i)
    axleInfos[i].axleRpm = (std::fabs(left(i).rpm) + std::fabs(right(i).rpm)) * 0.5f;

  // Torque distribution.
  if (!awd) {
    const float share = motorAxleCount > 0 ? maxAvailableTorque / static_cast<float>(motorAxleCount) : 0.0f;
    for (AxleInfo& axle : axleInfos) {
      if (!axle.motor) continue;
      axle.torque = share;
      axle.leftWheel.torque = axle.torque * 0.5f;
      axle.rightWheel.torque = axle.torque * 0.5f;
    }
  } else {
    axleEnabled_.resize(axleCount);
    axleRpms_.resize(axleCount);
    axleShares_.resize(axleCount);
    for (size_t i = 0; i < axleCount; ++i) {
      axleEnabled_[i] = axleInfos[i].motor;
      axleRpms_[i] = axleInfos[i].axleRpm;
    }
    SplitTorque(axleEnabled_, axleRpms_, maxAvailableTorque, axleShares_);
    for (size_t i = 0; i < axleCount; ++i)
      if (axleInfos[i].motor) axleInfos[i].torque = axleShares_[i];

    debTorque = 0;
    static constexpr std::array<uint8_t, 2> kBoth{1, 1};
    for (size_t i = 0; i < axleCount; ++i) {
      AxleInfo& axle = axleInfos[i];
      std::array<float, 2> wheelRpms{right(i).rpm, left(i).rpm};
      std::array<float, 2> w{};
      SplitTorque(kBoth, wheelRpms, axle.torque, w);
      // A wheel in the air gets nothing; its partner keeps only its own share.
      axle.rightWheel.torque = right(i).grounded ? w[0] : 0.0f;
      axle.leftWheel.torque = left(i).grounded ? w[1] : 0.0f;
      debTorque += axle.torque;
    }
  }

  // Spin cut.
  wheelSlip = false;
  for (size_t i = 0; i < axleCount; ++i) {
    AxleInfo& axle = axleInfos[i];
    if (DetectWheelSlip(axle.leftWheel, left(i), speed)) axle.leftWheel.torque = 0;
    if (DetectWheelSlip(axle.rightWheel, right(i), speed)) axle.rightWheel.torque = 0;
  }
  for (const AxleInfo& axle : axleInfos)
    if (axle.leftWheel.slip || axle.rightWheel.slip) wheelSlip = true;

  // Per axle: steer, drive, brake.
  for (size_t i = 0; i < axleCount; ++i) {
    AxleInfo& axle = axleInfos[i];
    WheelCommand& cl = commands[2 * i];
    WheelCommand& cr = commands[2 * i + 1];
    if (axle.steering) {
      cl.steers = cr.steers = true;
      cl.steerAngle = cr.steerAngle = steerAngle * axle.steerCoeff;
    }
    if (axle.motor) {
      cl.motorTorque = axle.leftWheel.torque;
      cr.motorTorque = axle.rightWheel.torque;
    } else {
      axle.torque = 0;
      cl.motorTorque = cr.motorTorque = 0;
    }

    // The driver asks for the other direction while the vehicle still rolls: brake until it
    // has all but stopped.
    if (std::fabs(inputs.yAxis) > kReverseBrakeThrottle && inputs.direction != static_cast<float>(direction) &&
        speed > kReverseBrakeSpeed) {
      brake = true;
      brakeTorque = maxBrakeTorque;
    }

    if (brake) {
      // The engine's load and the engine sound see a closed throttle at the start of the next
      // step; the driver step writes its own value after them.
      inputs.yAxis = -1;
      const float quarter = brakeTorque * 0.25f;
      if (abs && speed > kAntiLockSpeed) {
        axle.leftWheel.brakeTorque = std::fabs(left(i).rpm) < kAntiLockLeftFactor * speed ? 0.0f : quarter;
        axle.rightWheel.brakeTorque = std::fabs(right(i).rpm) < kAntiLockRightFactor * speed ? 0.0f : quarter;
      } else {
        axle.leftWheel.brakeTorque = quarter;
        axle.rightWheel.brakeTorque = quarter;
      }
      cl.brakeTorque = axle.leftWheel.brakeTorque;
      cr.brakeTorque = axle.rightWheel.brakeTorque;
    } else {
      const bool hold = hubControlMode == ControlMode::touch && inputs.vehicleMode != VehicleMode::AICar &&
                        inputs.accelFwd == 0 && inputs.accelBack == 0;
      cl.brakeTorque = cr.brakeTorque = hold ? kHoldingBrakeTorque : 0.0f;
    }
  }
}

void CarController::ConfigureWheelSubsteps() {
  for (AxleInfo& axle : axleInfos) {
    if (PhysicsWheel* w = WheelOf(axle.leftWheel)) w->ConfigureVehicleSubsteps(kSubstepSpeedThreshold, kSubstepsBelow, kSubstepsAbove);
    if (PhysicsWheel* w = WheelOf(axle.rightWheel)) w->ConfigureVehicleSubsteps(kSubstepSpeedThreshold, kSubstepsBelow, kSubstepsAbove);
  }
}

int CarController::countPoweredAxles() {
  int count = 0;
  for (const AxleInfo& axle : axleInfos)
    if (axle.motor) ++count;
  return count;
}

std::vector<float> CarController::TorqueSplit(const std::vector<bool>& enabled, std::vector<float>& rpms,
                                              float availableTorque) {
  std::vector<uint8_t> on(rpms.size(), 0);
  for (size_t i = 0; i < rpms.size() && i < enabled.size(); ++i) on[i] = enabled[i];
  std::vector<float> result(rpms.size(), 0.0f);
  SplitTorque(on, rpms, availableTorque, result);
  return result;
}

void CarController::SplitTorque(std::span<const uint8_t> enabled, std::span<float> rpms, float availableTorque,
                                std::span<float> result) {
  int count = 0;
  bool low = false;
  auto on = [&](size_t i) { return i < enabled.size() && enabled[i]; };
  for (size_t i = 0; i < rpms.size(); ++i) {
    result[i] = 0;
    rpms[i] = std::fabs(rpms[i]);
    if (on(i)) {
      ++count;
      if (rpms[i] < 1.0f) low = true;
    }
  }
  if (count == 1) {
    for (size_t i = 0; i < rpms.size(); ++i)
      if (on(i)) result[i] = availableTorque;
    return;
  }
  if (low) {
    // Near standstill the rpm say nothing about grip: share evenly.
    for (size_t i = 0; i < rpms.size(); ++i)
      if (on(i)) result[i] = availableTorque / static_cast<float>(count);
    return;
  }
  float sum = 0;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (on(i)) sum += rpms[i];
  // The slower element gets the larger share: weight 1 - rpm / sum, normalised.
  float weightSum = 0;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (on(i)) weightSum += 1.0f - rpms[i] / sum;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (on(i)) result[i] = (1.0f - rpms[i] / sum) / weightSum * availableTorque;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float vehicleSpeed) {
  WheelReading reading;
  if (const PhysicsWheel* w = WheelOf(wheel)) reading = {w->rpm(), w->isGrounded(), w->radius};
  return DetectWheelSlip(wheel, reading, vehicleSpeed);
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, const WheelReading& reading, float vehicleSpeed) {
  const float surfaceSpeed = std::fabs(reading.radius * reading.rpm * kRpmToRadPerSecond);
  wheel.slip = surfaceSpeed > kSlipMargin + kSlipSpeedFactor * vehicleSpeed;
  return wheel.slip;
}

void CarController::UpdateWheel(WheelInfo& wheel) { PlaceWheelVisual(wheel); }

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
  for (AxleInfo& axle : axles) {
    UpdateWheel(axle.leftWheel);
    UpdateWheel(axle.rightWheel);
  }
}

void CarController::Declare(Declaration<CarController>& d) {
  d.Field("vehicleIsActive", &CarController::vehicleIsActive)
      .Field("connectBack", &CarController::connectBack)
      .Field("connectedVehicle", &CarController::connectedVehicle)
      .Field("farmingVehcile", &CarController::farmingVehcile)
      .Field("farmingComponentMode", &CarController::farmingComponentMode)
      .Field("axleInfos", &CarController::axleInfos)
      .Field("engine", &CarController::engine)
      .Field("transmission", &CarController::transmission)
      .Field("sound", &CarController::sound)
      .Field("lights", &CarController::lights)
      .Field("smoke", &CarController::smoke)
      .Field("inputs", &CarController::inputs)
      .Field("debTorque", &CarController::debTorque)
      .Field("velocity", &CarController::velocity)
      .Field("speed", &CarController::speed)
      .Field("previousSpeed", &CarController::previousSpeed)
      .Field("direction", &CarController::direction)
      .Field("speedSensitiveSteering", &CarController::speedSensitiveSteering)
      .Field("maxSteeringAngle", &CarController::maxSteeringAngle)
      .Field("minSteeringAngle", &CarController::minSteeringAngle)
      .Field("awd", &CarController::awd)
      .Field("brake", &CarController::brake)
      .Field("maxAvailableTorque", &CarController::maxAvailableTorque)
      .Field("wheelSlip", &CarController::wheelSlip)
      .Field("motorAxleCount", &CarController::motorAxleCount)
      .Field("maxBrakeTorque", &CarController::maxBrakeTorque)
      .Field("brakeTorque", &CarController::brakeTorque)
      .Field("abs", &CarController::abs)
      .Field("seedType", &CarController::seedType)
      .Field("canFarming", &CarController::canFarming)
      .Field("currentFarm", &CarController::currentFarm)
      .Field("TrailerPlace", &CarController::TrailerPlace)
      .Field("CombineHarvestStatus", &CarController::CombineHarvestStatus)
      .Field("cameraBait", &CarController::cameraBait)
      .Field("CombineHarvest", &CarController::CombineHarvest)
      .Field("cameraSwitchView", &CarController::cameraSwitchView)
      .Op("Active", &CarController::Active);
}

}  // namespace furrow
