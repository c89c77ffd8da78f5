#pragma once
// Which vehicle the player drives, as the vehicles themselves see it. The roster on the hub's
// object (vehicles/) implements this; a combine asks it whether its unloading spot should open.
namespace furrow {

class CarController;

class DrivenVehicle {
 public:
  // The controller of the vehicle the player drives, or nullptr.
  virtual CarController* DrivenController() const = 0;

 protected:
  ~DrivenVehicle() = default;
};

}  // namespace furrow
