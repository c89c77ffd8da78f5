#include "vehicles/work_sources.h"

#include "platform/scene/scene_object.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

int TrailerLoad(const Transform& trailer) {
  const TrailerController* gear = trailer.sceneObject().GetComponent<TrailerController>();
  return gear ? gear->HarvestStatus : 0;
}

bool ImplementWorks(const Transform& implement) {
  const VehicleComponent* c = implement.sceneObject().GetComponent<VehicleComponent>();
  return c && c->farming;
}

// No field component exists yet, so no vehicle has a current field to ask about.
FieldWork FieldWorkOf(const FarmGround&) { return {}; }

FieldCrops FieldCropsOf(const FarmGround&) { return {}; }

}  // namespace furrow
