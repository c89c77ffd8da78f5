/*
 * Ties the names "GameUI", "RunButton" and "ShopStudio" to their component types in the registry
 * that the caller passes in.
 */
#include "economy/economy_components.h"

#include "economy/game_ui.h"
#include "economy/run_button.h"
#include "economy/shop_studio.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterEconomyComponents(ComponentRegistry& r) {
  r.Register<GameUI>("GameUI");
  r.Register<RunButton>("RunButton");
  r.Register<ShopStudio>("ShopStudio");
}

}  // namespace furrow
