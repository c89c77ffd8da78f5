#pragma once
// The vehicle folder's component types, for scene files, the script and the dump.
namespace furrow {

class ComponentRegistry;

void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace furrow
