/*
 * Registers nine road-traffic component classes under string names, so that the registry can look
 * each one up by its name. Each string repeats its class's spelling letter for letter,
 * "AIContoller" included; the compiler does not tie the two together, so renaming a class leaves
 * its string unchanged.
 */
#include "traffic/traffic_components.h"

#include "platform/scene/component_registry.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_vehicle.h"
#include "traffic/create_ai_vehicle.h"
#include "traffic/follow_driven.h"
#include "traffic/road_network_builder.h"
#include "traffic/traffic_light.h"
#include "traffic/vehicle_path.h"
#include "traffic/vehicle_way.h"
#include "traffic/vehicle_ways.h"

namespace furrow {

void RegisterTrafficComponents(ComponentRegistry& r) {
  r.Register<AIContoller>("AIContoller");
  r.Register<AIVehicle>("AIVehicle");
  r.Register<CreateAIVehicle>("CreateAIVehicle");
  r.Register<FollowDriven>("FollowDriven");
  r.Register<RoadNetworkBuilder>("RoadNetworkBuilder");
  r.Register<TrafficLight>("TrafficLight");
  r.Register<VehiclePath>("VehiclePath");
  r.Register<VehicleWay>("VehicleWay");
  r.Register<VehicleWays>("VehicleWays");
}

}  // namespace furrow
