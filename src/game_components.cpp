#include "game_components.h"

#include "economy/game_ui.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/core_components.h"
#include "platform/ui/ui_components.h"
#include "vehicle/car_controller.h"
#include "vehicle/centre_of_mass.h"
#include "vehicle/debug_info.h"
#include "vehicle/steering_wheel.h"

namespace furrow {

namespace {

// The platform's components: each service registers its own.
void RegisterPlatformComponents() {
  RegisterAudioComponents();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterCoreComponents();
}

}  // namespace

void RegisterGameComponents() {
  RegisterPlatformComponents();

  ComponentRegistry& r = ComponentRegistry::Global();
  // Vehicle simulation.
  r.Register<CarController>("CarController");
  r.Register<CentreOfMass>("CentreOfMass");
  r.Register<SteeringWheel>("SteeringWheel");
  r.Register<DebugInfo>("DebugInfo");
  // Play state and economy.
  r.Register<GameUI>("GameUI");
}

}  // namespace furrow
