#pragma once
// The implement buttons of the driving HUD (start work, stop work, detach) and their pictures,
// set every frame from what the driven vehicle has hitched. The one place the HUD decides
// them: the implements' own state comes with their attachment.
namespace furrow {

class CarController;
class VehicleGUI;

void ShowImplementButtons(VehicleGUI& hud, const CarController& vehicle);

}  // namespace furrow
