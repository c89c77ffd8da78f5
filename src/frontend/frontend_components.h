#pragma once
// The front end's component types: the main menu and the rate dialog.
namespace furrow {

class ComponentRegistry;

void RegisterFrontendComponents(ComponentRegistry& registry);

}  // namespace furrow
