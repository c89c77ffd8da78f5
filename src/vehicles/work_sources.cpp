/*
 * Reduces trailers, implements and fields to the plain values that the progress figure and the
 * start-work check use, which spares those callers the trailer and farm ground classes.
 */
#include "vehicles/work_sources.h"

#include "farming/farm_ground.h"
#include "platform/scene/scene_object.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

int TrailerLoad(const Transform& trailer) {
  const TrailerController* gear = trailer.sceneObject().GetComponent<TrailerController>();
  // An object without a TrailerController counts as an empty trailer.
  return gear ? gear->HarvestStatus : 0;
}

bool ImplementWorks(const Transform& implement) {
  const VehicleComponent* c = implement.sceneObject().GetComponent<VehicleComponent>();
  return c && c->farming;
}

FieldWork FieldWorkOf(const FarmGround& field) {
  // When harvest is true, WorkProgress shows the vehicle's tank in place of digged.
  return {.harvest = field.farmstatus == Farmstatus::Harvest, .digged = field.digged};
}

FieldCrops FieldCropsOf(const FarmGround& field) { return {.wheat = field.wheat, .corn = field.corn}; }

}  // namespace furrow
