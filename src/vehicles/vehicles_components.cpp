/*
 * Makes three component classes known to the registry, each under a string equal to its class
 * name; ControlModeFollower is registered alongside the roster and the picker.
 */
#include "vehicles/vehicles_components.h"

#include "platform/scene/component_registry.h"
#include "vehicles/control_mode_follower.h"
#include "vehicles/vehicle_changer.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

void RegisterVehiclesComponents(ComponentRegistry& r) {
  r.Register<VehicleGUI>("VehicleGUI");
  r.Register<VehicleChanger>("VehicleChanger");
  r.Register<ControlModeFollower>("ControlModeFollower");
}

}  // namespace furrow
