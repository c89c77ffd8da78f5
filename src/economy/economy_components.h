#pragma once
// The economy folder's component types: the game hub, the shop and the level flow.
namespace furrow {

class ComponentRegistry;

void RegisterEconomyComponents(ComponentRegistry& registry);

}  // namespace furrow
