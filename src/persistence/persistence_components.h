/*
 * Declares the function that adds the saved-game component to a registry.
 */
#pragma once
namespace furrow {

class ComponentRegistry;

void RegisterPersistenceComponents(ComponentRegistry& registry);

}  // namespace furrow
