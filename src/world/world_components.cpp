/*
 * Ties each component class to the string the registry knows it by.
 */
#include "world/world_components.h"

#include "platform/scene/component_registry.h"
#include "world/animal_herd.h"
#include "world/camera_default.h"
#include "world/day_night_controller.h"
#include "world/gizmo_object.h"
#include "world/lights.h"
#include "world/look_at.h"
#include "world/minimap_icon.h"
#include "world/move_destination.h"
#include "world/night_headlights.h"
#include "world/wood_stacks.h"

namespace furrow {

// The names are plain strings, not derived from the classes, so renaming a class leaves its
// registered name unchanged. A new component in world/ needs its own call here to be registered
// with the others.
void RegisterWorldComponents(ComponentRegistry& r) {
  r.Register<CameraDefault>("CameraDefault");
  r.Register<MinimapIcon>("MinimapIcon");
  r.Register<MoveDestination>("MoveDestination");
  r.Register<LookAt>("LookAt");
  r.Register<GizmoObject>("GizmoObject");
  r.Register<DayNightController>("DayNightController");
  r.Register<Lights>("Lights");
  r.Register<NightHeadlights>("NightHeadlights");
  r.Register<WoodStacks>("WoodStacks");
  r.Register<AnimalHerd>("AnimalHerd");
}

}  // namespace furrow
