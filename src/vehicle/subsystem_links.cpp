/*
 * Ties the vehicle code to three components of other subsystems at compile time. A header test for
 * each subsystem sets a 0 or 1 macro, and that macro picks either the working functions or stubs
 * with the same signatures, so callers build and link unchanged either way. The stubs return empty
 * links, write no signals and declare no fields.
 */
#include "vehicle/subsystem_links.h"

#include "economy/game_ui.h"
#include "platform/scene/scene_object.h"
#include "vehicle/car_controller.h"
#include "vehicle/inputs.h"

#if __has_include("traffic/ai_vehicle.h")
#include "traffic/ai_vehicle.h"
#define FURROW_HAS_AI_DRIVER 1
#else
#define FURROW_HAS_AI_DRIVER 0
#endif

#if __has_include("farming/farm_ground.h")
#include "farming/farm_ground.h"
#define FURROW_HAS_FARM_GROUND 1
#else
#define FURROW_HAS_FARM_GROUND 0
#endif

#if __has_include("vehicles/vehicle_gui.h")
#include "vehicles/vehicle_gui.h"
#define FURROW_HAS_ROSTER 1
#else
#define FURROW_HAS_ROSTER 0
#endif

namespace furrow {

#if FURROW_HAS_AI_DRIVER
Ref<AIVehicle> FindAIDriver(SceneObject& vehicle) { return Ref<AIVehicle>(vehicle.GetComponent<AIVehicle>()); }

void ReadAIDriver(const Ref<AIVehicle>& driver, DriverSignals& signals) {
  // An empty link writes nothing, so the caller must hand in signals that are already at rest.
  if (const AIVehicle* ai = driver.get()) {
    signals.aiSteer = ai->steer;
    signals.aiAccel = ai->accel;
    signals.aiBrake = ai->brake;
  }
}

void DeclareAIDriverField(Declaration<Inputs>& d) { d.Field("AIVScript", &Inputs::AIVScript); }
#else
Ref<AIVehicle> FindAIDriver(SceneObject&) { return {}; }
void ReadAIDriver(const Ref<AIVehicle>&, DriverSignals&) {}
void DeclareAIDriverField(Declaration<Inputs>&) {}
#endif

#if FURROW_HAS_FARM_GROUND
void DeclareCurrentFarmField(Declaration<CarController>& d) { d.Field("currentFarm", &CarController::currentFarm); }
#else
void DeclareCurrentFarmField(Declaration<CarController>&) {}
#endif

#if FURROW_HAS_ROSTER
CarController* DrivenController(const GameUI* hub) {
  // The chain can end early at the hub, at its roster or at the roster's target, and the target
  // may carry no controller, so callers must check for null.
  if (!hub) return nullptr;
  const VehicleGUI* roster = hub->sceneObject().GetComponent<VehicleGUI>();
  if (!roster || !roster->target) return nullptr;
  return roster->target->sceneObject().GetComponent<CarController>();
}
#else
CarController* DrivenController(const GameUI*) { return nullptr; }
#endif

}  // namespace furrow
