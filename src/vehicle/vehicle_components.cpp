/*
 * Registers the vehicle component types, each under a fixed name. Scene files refer to types by
 * these strings, so a renamed class must keep its old string or existing scenes no longer find it.
 */
#include "vehicle/vehicle_components.h"

#include "platform/scene/component_registry.h"
#include "vehicle/car_controller.h"
#include "vehicle/centre_of_mass.h"
#include "vehicle/dashboard.h"
#include "vehicle/debug_info.h"
#include "vehicle/horn.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

void RegisterVehicleComponents(ComponentRegistry& r) {
  r.Register<CarController>("CarController");
  r.Register<CentreOfMass>("CentreOfMass");
  r.Register<SteeringWheel>("SteeringWheel");
  r.Register<DebugInfo>("DebugInfo");
  r.Register<GUIController>("GUIController");
  r.Register<Horn>("Horn");
  r.Register<VehicleComponent>("VehicleComponent");
}

}  // namespace furrow
