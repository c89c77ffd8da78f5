/*
 * Makes SaveSystem available to a component registry, under the name "SaveSystem".
 */
#include "persistence/persistence_components.h"

#include "persistence/save_system.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterPersistenceComponents(ComponentRegistry& r) { r.Register<SaveSystem>("SaveSystem"); }

}  // namespace furrow
