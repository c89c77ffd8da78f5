#pragma once
// Registers the farming folder's components: the fields.
namespace furrow {

class ComponentRegistry;

void RegisterFarmingComponents(ComponentRegistry& registry);

}  // namespace furrow
