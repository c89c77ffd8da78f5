#include "economy/economy_components.h"

#include "economy/game_ui.h"
#include "economy/run_button.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterEconomyComponents(ComponentRegistry& r) {
  r.Register<GameUI>("GameUI");
  r.Register<RunButton>("RunButton");
}

}  // namespace furrow
