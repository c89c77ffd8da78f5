/*
 * Gathers the component registration of the platform and the game into one call. The platform's
 * functions take no argument, while the game's are handed the global registry, and each of them
 * adds the types of its own folder.
 */
#include "game_components.h"

#include "autopilot/autopilot_components.h"
#include "economy/economy_components.h"
#include "persistence/persistence_components.h"
#include "farming/farming_components.h"
#include "frontend/frontend_components.h"
#include "platform/ads/ad_services.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/core_components.h"
#include "platform/ui/ui_components.h"
#include "traffic/traffic_components.h"
#include "vehicle/vehicle_components.h"
#include "vehicles/vehicles_components.h"
#include "world/world_components.h"

namespace furrow {

// A new game folder with components needs its header included above and its call added to the
// second group, or this function leaves its types unregistered.
void RegisterGameComponents() {
  // The platform's components: each service registers its own.
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterCoreComponents();
  RegisterAdComponents();

  // The game's, one call per folder in the folders' order (docs/architecture.md).
  ComponentRegistry& registry = ComponentRegistry::Global();
  RegisterVehicleComponents(registry);
  RegisterTrafficComponents(registry);
  RegisterWorldComponents(registry);
  RegisterFarmingComponents(registry);
  // Not a repeat of RegisterVehicleComponents: vehicle and vehicles are separate folders with a
  // header each.
  RegisterVehiclesComponents(registry);
  RegisterEconomyComponents(registry);
  RegisterAutopilotComponents(registry);
  RegisterPersistenceComponents(registry);
  RegisterFrontendComponents(registry);
}

}  // namespace furrow
