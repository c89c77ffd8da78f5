#pragma once
// How the vehicle code reaches components of other subsystems: the road-traffic AI that
// drives a car, the field a vehicle stands in, and the vehicle the player drives. Each binds
// to its component as soon as that component is part of the build; until then the link reads
// as empty (an AI car without its driver stands still, no field, nobody driven).
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class AIVehicle;
class CarController;
class GameUI;
class SceneObject;
struct DriverSignals;
struct Inputs;

// The AI driver on the vehicle's own object, or empty.
Ref<AIVehicle> FindAIDriver(SceneObject& vehicle);
// Copies the AI driver's accelerator, steering and brake into `signals`; an empty link leaves
// them at rest.
void ReadAIDriver(const Ref<AIVehicle>& driver, DriverSignals& signals);
// Declares Inputs' `AIVScript` field.
void DeclareAIDriverField(Declaration<Inputs>& d);
// Declares CarController's `currentFarm` field.
void DeclareCurrentFarmField(Declaration<CarController>& d);
// The controller of the vehicle the player drives: the roster's `target` on the hub's object.
CarController* DrivenController(const GameUI* hub);

}  // namespace furrow
