#pragma once
// Registers the components of vehicles/: the roster with its driving HUD, and the
// click-to-select vehicle picker.
namespace furrow {

class ComponentRegistry;

void RegisterVehiclesComponents(ComponentRegistry& registry);

}  // namespace furrow
