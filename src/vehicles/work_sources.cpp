#include "vehicles/work_sources.h"

#include "farming/farm_ground.h"
#include "platform/scene/scene_object.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

// Trailers carry no load before their running gear takes grain and wood on.
int TrailerLoad(const Transform&) { return 0; }

bool ImplementWorks(const Transform& implement) {
  const VehicleComponent* c = implement.sceneObject().GetComponent<VehicleComponent>();
  return c && c->farming;
}

FieldWork FieldWorkOf(const FarmGround& field) {
  return {.harvest = field.farmstatus == Farmstatus::Harvest, .digged = field.digged};
}

}  // namespace furrow
