/*
 * Enters the core components in the process-wide registry; calling it again changes nothing, since
 * identical registrations are accepted.
 */
#include "platform/scene/core_components.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/placement.h"
#include "platform/scene/scene_switcher.h"

namespace furrow {

void RegisterCoreComponents() {
  ComponentRegistry::Global().Register<SceneSwitcher>("SceneSwitcher");
  ComponentRegistry::Global().Register<Placement>("Placement");
}

}  // namespace furrow
