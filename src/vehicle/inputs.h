#pragma once
// The driver of one vehicle: the player (keyboard, or the on-screen buttons, wheel or tilt),
// a road-traffic AI, or nobody (parked). It runs last of the vehicle's models each step and
// leaves the steering `xAxis`, the throttle `yAxis`, the requested `direction` and the brake
// request for the controller's own work.
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"
#include "play/game_types.h"

namespace furrow {

class CarController;

// Everything the driver step reads outside the vehicle, gathered once per step. Keeping it in
// one plain value lets the driving rules run without a scene.
struct DriverSignals {
  // The game hub.
  bool hubBlocksDriving = false;  // a mission is starting, a refill runs, or the tank is empty
  ControlMode controlMode = ControlMode::simple;
  enum class Panel { None, Buttons, WheelSteer, Accel };
  Panel touchPanel = Panel::None;  // the on-screen control set that is active
  float wheelInput = 0;            // the on-screen steering wheel's value
  float sensitivity = 1;           // the stored steering rate factor
  // The AI driver.
  float aiSteer = 0, aiAccel = 0;
  bool aiBrake = false;
  // Keyboard and device.
  float horizontal = 0, vertical = 0;
  bool keyQ = false, keyE = false, keySpace = false;
  float accelerometerX = 0;  // g, to the right
};

struct Inputs {
  float xAxis = 0;      // steering, -1..1, negative is left
  float yAxis = 0;      // throttle, -1..1, negative drives backwards
  float direction = 0;  // the sign of yAxis
  float steer = 0;      // smoothed on-screen steering, kept between steps
  Ref<GameUI> GameUIScript;
  VehicleMode vehicleMode = VehicleMode::Player;
  Ref<AIVehicle> AIVScript;
  float accelFwd = 0;   // forward pedal, negated by the HUD when driving in reverse
  float accelBack = 0;  // brake pedal
  float steerAmount = 0;
  bool braking = false;

  // One driver step, reading the hub, the AI driver, the keyboard and the accelerometer.
  void Main(CarController& controller);
  // One driver step of `stepTime` seconds on signals already gathered.
  void Main(CarController& controller, const DriverSignals& signals, float stepTime);

  // What the step reads outside the vehicle, as it stands now.
  DriverSignals Gather(const CarController& controller) const;

  static void Declare(Declaration<Inputs>& d);

 private:
  // Q and E as they were in the step before: a press flips its setting once.
  bool heldQ_ = false;
  bool heldE_ = false;
};

}  // namespace furrow
