/*
 * Works in two steps: ReadWork copies what matters from the live vehicle, implement and field into
 * a WorkReading, and WorkProgress picks one number from that snapshot by ordered rules, without
 * touching the scene.
 */
#include "vehicles/work_progress.h"

#include "platform/scene/transform.h"
#include "vehicle/car_controller.h"
#include "vehicles/work_sources.h"

namespace furrow {

float WorkProgress(const WorkReading& r) {
  // Tested first, so a combine shows its tank even while its implement works on a field.
  if (r.vehicle == FarmingVehcile::Combine) return static_cast<float>(r.combineTank);
  if ((r.vehicle == FarmingVehcile::Car || r.vehicle == FarmingVehcile::Tractor) &&
      r.implement == FarmingComponentMode::Trailer)
    return static_cast<float>(r.trailerLoad);
  // All three must hold: a plow on a field at 35 shows 35 while it works and 0 once it stops.
  if (r.onField && r.implementHitched && r.implementWorks)
    return r.fieldHarvest ? static_cast<float>(r.combineTank) : r.fieldProgress;
  return 0;
}

WorkReading ReadWork(const CarController& vehicle) {
  WorkReading r;
  r.vehicle = vehicle.farmingVehcile;
  r.implement = vehicle.farmingComponentMode;
  r.combineTank = vehicle.CombineHarvestStatus;
  const Transform* implement = vehicle.connectedVehicle.get();
  r.implementHitched = implement != nullptr;
  if (implement) {
    // In other modes the load keeps its default of 0.
    if (r.implement == FarmingComponentMode::Trailer) r.trailerLoad = TrailerLoad(*implement);
    r.implementWorks = ImplementWorks(*implement);
  }
  if (const FarmGround* field = vehicle.currentFarm.get()) {
    r.onField = true;
    const FieldWork work = FieldWorkOf(*field);
    r.fieldHarvest = work.harvest;
    r.fieldProgress = work.digged;
  }
  return r;
}

}  // namespace furrow
