#pragma once
// The autopilot folder's component types: the autopilot itself.
namespace furrow {

class ComponentRegistry;

void RegisterAutopilotComponents(ComponentRegistry& r);

}  // namespace furrow
