/*
 * Adds the Autopilot component type to a registry under the name "Autopilot".
 */
#include "autopilot/autopilot_components.h"

#include "autopilot/autopilot.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterAutopilotComponents(ComponentRegistry& r) { r.Register<Autopilot>("Autopilot"); }

}  // namespace furrow
