#pragma once
// Registers the farming folder's components: the fields and their growing crops.
namespace furrow {

class ComponentRegistry;

void RegisterFarmingComponents(ComponentRegistry& registry);

}  // namespace furrow
