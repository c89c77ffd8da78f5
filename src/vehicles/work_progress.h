#pragma once
// The work-progress figure of the driving HUD: how far the driven vehicle's current job has
// come, shown by the hub as the farming percentage. A combine shows its grain tank, a car or
// tractor with a trailer the trailer's load, a working implement on a field the field's stage
// (or, harvesting, the vehicle's tank); anything else shows 0.
#include "play/game_types.h"

namespace furrow {

class CarController;

// What the rule reads of the driven vehicle, as plain values.
struct WorkReading {
  FarmingVehcile vehicle = FarmingVehcile::Car;
  FarmingComponentMode implement = FarmingComponentMode::Empty;
  int combineTank = 0;            // the vehicle's `CombineHarvestStatus`
  int trailerLoad = 0;            // the hitched trailer's load
  bool onField = false;           // the vehicle has a current field
  bool implementHitched = false;
  bool implementWorks = false;
  bool fieldHarvest = false;      // the current field is in its Harvest state
  float fieldProgress = 0;        // the current field's worked percentage
};

// The first rule that applies, as a float.
float WorkProgress(const WorkReading& reading);

// The reading for a vehicle as it stands.
WorkReading ReadWork(const CarController& vehicle);

}  // namespace furrow
