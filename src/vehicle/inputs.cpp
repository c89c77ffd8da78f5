#include "vehicle/inputs.h"

#include "platform/math/scalar.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/control_bindings.h"
#include "play/store_keys.h"
#include "play/play_state.h"
#include "vehicle/ai_driver.h"
#include "vehicle/car_controller.h"
#include "vehicle/steering_wheel.h"

namespace furrow {

namespace {

// Steering rates of the on-screen methods, per second at a sensitivity of 1.
constexpr float kButtonsSteerRate = 10.0f;
constexpr float kWheelSteerRate = 8.0f;
constexpr float kTiltSteerRate = 25.0f;
// A third of a g of sideways tilt gives full steer.
constexpr float kTiltGain = 3.0f;
// The AI's accelerator is scaled so that a light touch already means full throttle.
constexpr float kAIAccelGain = 5.0f;

bool PanelActive(const Ref<Transform>& panel) { return panel && panel->sceneObject().activeSelf(); }

DriverSignals::Panel ActivePanel(const PlayState& hub) {
  if (PanelActive(hub.ButtonsUI)) return DriverSignals::Panel::Buttons;
  if (PanelActive(hub.WheelSteerUI)) return DriverSignals::Panel::WheelSteer;
  if (PanelActive(hub.AccelUI)) return DriverSignals::Panel::Accel;
  return DriverSignals::Panel::None;
}

}  // namespace

DriverSignals Inputs::Gather(const CarController& controller) const {
  DriverSignals s;
  World& world = controller.world();
  if (const PlayState* hub = GameUIScript.As<const PlayState>()) {
    s.hubBlocksDriving = hub->StartMission || hub->refilling || hub->fuelAmount == 0;
    s.controlMode = hub->controlMode;
    s.touchPanel = ActivePanel(*hub);
    if (s.touchPanel == DriverSignals::Panel::WheelSteer) {
      // A wheel panel without its wheel steers nowhere.
      if (const SteeringWheel* wheel = hub->steeringWheelController.get()) s.wheelInput = wheel->GetInput();
      else s.touchPanel = DriverSignals::Panel::None;
    }
  }
  // A stored 0 (or no value at all) means the rate of 1, as the hub and the menu read it.
  if (const SettingsStore* store = world.Service<SettingsStore>()) {
    const float stored = store->GetFloat(store_keys::kSensitivity);
    s.sensitivity = stored == 0 ? 1.0f : stored;
  }
  if (vehicleMode == VehicleMode::AICar) {
    if (const AIDriver* ai = AIVScript.As<const AIDriver>()) {
      const AIDriverCommand command = ai->DriverCommand();
      s.aiSteer = command.steer;
      s.aiAccel = command.accel;
      s.aiBrake = command.brake;
    }
  }
  Input& input = world.input();
  UseGameActions(input);
  s.horizontal = input.GetAxis("Horizontal");
  s.vertical = input.GetAxis("Vertical");
  s.keyQ = input.GetAction(actions::kAxleSplit);
  s.keyE = input.GetAction(actions::kAntiLock);
  s.keySpace = input.GetAction(actions::kHandBrake);
  s.accelerometerX = input.acceleration().x;
  return s;
}

void Inputs::Main(CarController& controller) { Main(controller, Gather(controller), controller.StepTime()); }

void Inputs::Main(CarController& controller, const DriverSignals& s, float stepTime) {
  // Steering and the raw throttle, by who drives.
  float a = 0;
  switch (vehicleMode) {
    case VehicleMode::AICar:
      xAxis = s.aiSteer;
      a = s.aiAccel * kAIAccelGain;
      break;
    case VehicleMode::Empty:
      a = yAxis;
      break;
    case VehicleMode::Player:
      if (s.hubBlocksDriving) {
        xAxis = 0;
        a = 0;
      } else if (s.controlMode != ControlMode::touch) {
        xAxis = s.horizontal;
        a = s.vertical;
      } else {
        float target = 0, rate = 0;
        bool hasTarget = true;
        switch (s.touchPanel) {
          case DriverSignals::Panel::Buttons:
            target = steerAmount;
            rate = stepTime * s.sensitivity * kButtonsSteerRate;
            break;
          case DriverSignals::Panel::WheelSteer:
            target = s.wheelInput;
            rate = stepTime * kWheelSteerRate * s.sensitivity;
            break;
          case DriverSignals::Panel::Accel:
            target = s.accelerometerX * kTiltGain;
            rate = stepTime * kTiltSteerRate * s.sensitivity;
            break;
          case DriverSignals::Panel::None:
            hasTarget = false;
            break;
        }
        if (hasTarget) steer = math::MoveTowards(steer, target, rate);
        xAxis = steer;
        a = accelFwd;
        if (accelFwd == 0) {
          // The brake pedal counts only while the forward pedal is up; a hand-brake request
          // made with no pedal down lasts one step.
          braking = accelBack != 0;
          a = 0;
        }
      }
      break;
  }

  // Clamp; the throttle's sign is the direction the driver asks for.
  xAxis = math::Clamp(xAxis, -1.0f, 1.0f);
  if (a < -1) {
    yAxis = -1;
    direction = -1;
  } else if (a > 1) {
    yAxis = 1;
    direction = 1;
  } else {
    yAxis = a;
    direction = a > 0 ? 1.0f : (a < 0 ? -1.0f : 0.0f);
  }

  // Service-brake request.
  auto fullBrake = [&controller] {
    controller.brake = true;
    controller.brakeTorque = controller.maxBrakeTorque;
  };
  switch (vehicleMode) {
    case VehicleMode::Empty:
      fullBrake();  // parked: hold it
      break;
    case VehicleMode::AICar:
      if (s.aiBrake) {
        fullBrake();
      } else {
        controller.brake = false;
        controller.brakeTorque = 0;
      }
      break;
    case VehicleMode::Player:
      if (s.hubBlocksDriving) {
        fullBrake();
      } else if (s.controlMode == ControlMode::touch) {
        // The pedal only asks; the torque is whatever a full-brake case last wrote.
        controller.brake = braking;
      } else {
        // Each press flips its setting once, however long the key is held.
        if (s.keyQ && !heldQ_) controller.awd = !controller.awd;
        if (s.keyE && !heldE_) controller.abs = !controller.abs;
        if (s.keySpace) {
          fullBrake();
        } else {
          controller.brake = false;
          controller.brakeTorque = 0;
        }
      }
      break;
  }
  heldQ_ = s.keyQ;
  heldE_ = s.keyE;
}

void Inputs::Declare(Declaration<Inputs>& d) {
  d.Field("xAxis", &Inputs::xAxis)
      .Field("yAxis", &Inputs::yAxis)
      .Field("direction", &Inputs::direction)
      .Field("steer", &Inputs::steer)
      .Field("GameUIScript", &Inputs::GameUIScript)
      .Field("vehicleMode", &Inputs::vehicleMode)
      .Field("AIVScript", &Inputs::AIVScript)
      .Field("accelFwd", &Inputs::accelFwd)
      .Field("accelBack", &Inputs::accelBack)
      .Field("steerAmount", &Inputs::steerAmount)
      .Field("braking", &Inputs::braking);
}

}  // namespace furrow
