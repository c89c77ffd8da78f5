#pragma once
// The front end's component types: the main menu, the rate dialog, the cross-promotion button
// and the advertising manager.
namespace furrow {

class ComponentRegistry;

void RegisterFrontendComponents(ComponentRegistry& registry);

}  // namespace furrow
