#pragma once
// Registers the components of world/: the orbit camera, the map markers and the small scene
// utilities.
namespace furrow {

class ComponentRegistry;

void RegisterWorldComponents(ComponentRegistry& registry);

}  // namespace furrow
