#pragma once
// The game's components that folders below their own hold references to. A lower folder may
// declare a `Ref<FarmGround>` field knowing only this line; the loader and the dump find the
// component by its registered name. Each class's own header includes this file, so every
// translation unit sees the same reference codec (see platform/scene/named_ref.h).
#include "platform/scene/named_ref.h"

namespace furrow {

FURROW_REFERABLE(GameUI);          // economy/game_ui.h: the game hub
FURROW_REFERABLE(SteeringWheel);   // vehicle/steering_wheel.h: the on-screen steering wheel
FURROW_REFERABLE(FarmGround);      // farming/: a field
FURROW_REFERABLE(AIVehicle);       // traffic/: the road-traffic driver of an AI car
FURROW_REFERABLE(VehicleGUI);      // vehicles/: the roster and driving HUD

}  // namespace furrow
