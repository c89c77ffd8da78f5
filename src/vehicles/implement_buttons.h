#pragma once
// The implement buttons of the driving HUD (start work, stop work, detach) and their pictures,
// set every frame from what the driven vehicle has hitched, and the rule start work checks
// before it switches the implement on. The buttons' operations are VehicleGUI's
// (ActiveVehicleComponent, InactiveVehicleComponent, DisconnectVehicle, in
// implement_buttons.cpp).
#include <optional>

#include "play/game_types.h"
#include "vehicles/work_sources.h"

namespace furrow {

class CarController;
class VehicleGUI;

// The warning card (0..3) that refuses to start `implement` on a field at `stage` with `crops`
// sown, or nothing when the work may start: a plow for plowing, a seeder for sowing, nothing
// while the crop grows, and at harvest the head that fits the crop (any implement when nothing
// is sown).
std::optional<int> StartWorkRefusal(Farmstatus stage, FieldCrops crops, FarmingComponentMode implement);

// Shows the buttons for what `vehicle` has hitched: none without an implement; with one, its
// picture on both work buttons and either stop work (while it works) or detach and, on a
// field, start work.
void ShowImplementButtons(VehicleGUI& hud, const CarController& vehicle);

}  // namespace furrow
