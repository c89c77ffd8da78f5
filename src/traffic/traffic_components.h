#pragma once
// Registration of the road traffic's components.
namespace furrow {

class ComponentRegistry;

void RegisterTrafficComponents(ComponentRegistry& registry);

}  // namespace furrow
