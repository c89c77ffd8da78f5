/*
 * Binds the HUD to the vehicle in target when the component starts, and declares fields and
 * operations under string names. Start fills carScript, cameraSwitchView and myBody once, as a
 * cache that must be renewed when target changes. DrivenController instead goes through target on
 * every call, so it needs neither Start nor the cached carScript.
 */
#include "vehicles/vehicle_gui.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "vehicle/car_controller.h"

namespace furrow {

void VehicleGUI::Start() {
  const Transform* driven = target.get();
  // Without a target the cached references keep the values they already had.
  if (!driven) return;
  carScript = driven->sceneObject().GetComponent<CarController>();
  // The list is copied, so later changes to the controller's own list do not reach the HUD. If the
  // vehicle has no controller, the previous views stay instead of being cleared.
  if (const CarController* car = carScript.get()) cameraSwitchView = car->cameraSwitchView;
  // Fetched whether or not a controller was found, since the body does not depend on it.
  myBody = driven->sceneObject().GetComponent<RigidBody>();
}

// Returns nullptr when there is no target or its object has no CarController, so callers must
// check the result.
CarController* VehicleGUI::DrivenController() const {
  const Transform* driven = target.get();
  return driven ? driven->sceneObject().GetComponent<CarController>() : nullptr;
}

// The struct is not a component itself; it is reached through VehicleGUI's MiniMap field and
// declares its own members.
void MiniMapClass::Declare(Declaration<MiniMapClass>& d) {
  d.Field("TargetPoint", &MiniMapClass::TargetPoint)
      .Field("MissionsIconsRoot", &MiniMapClass::MissionsIconsRoot)
      .Field("PathFinder", &MiniMapClass::PathFinder)
      .Field("MiniMapCamera", &MiniMapClass::MiniMapCamera);
}

// Each string repeats the member's spelling exactly, vehciles and TrunOnLights included. Renaming
// a member in code leaves its string as it was, so the name that lookups use changes only if the
// string is edited too. The private horn state is not declared.
void VehicleGUI::Declare(Declaration<VehicleGUI>& d) {
  d.Field("target", &VehicleGUI::target)
      .Field("vehciles", &VehicleGUI::vehciles)
      .Field("curVehicle", &VehicleGUI::curVehicle)
      .Field("carScript", &VehicleGUI::carScript)
      .Field("cameraSwitchView", &VehicleGUI::cameraSwitchView)
      .Field("Switch", &VehicleGUI::Switch)
      .Field("myBody", &VehicleGUI::myBody)
      .Field("MiniMap", &VehicleGUI::MiniMap)
      .Field("frontLightsOn", &VehicleGUI::frontLightsOn)
      .Field("frontLightsOff", &VehicleGUI::frontLightsOff)
      .Field("CarSpeed", &VehicleGUI::CarSpeed)
      .Field("GearHandle", &VehicleGUI::GearHandle)
      .Field("ReverseBeep", &VehicleGUI::ReverseBeep)
      .Field("restTime", &VehicleGUI::restTime)
      .Field("GearValue", &VehicleGUI::GearValue)
      .Field("GearMode", &VehicleGUI::GearMode)
      .Field("DButtonActive", &VehicleGUI::DButtonActive)
      .Field("DButtonInActive", &VehicleGUI::DButtonInActive)
      .Field("plow", &VehicleGUI::plow)
      .Field("seeder", &VehicleGUI::seeder)
      .Field("harvest", &VehicleGUI::harvest)
      .Field("ButtonConnectedVehicle", &VehicleGUI::ButtonConnectedVehicle)
      .Field("activeVCButton", &VehicleGUI::activeVCButton)
      .Field("InactiveVCButton", &VehicleGUI::InactiveVCButton)
      .Op("CurrentVehicle", &VehicleGUI::CurrentVehicle)
      .Op("ChangeVehicle", &VehicleGUI::ChangeVehicle)
      .Op("TrunOnLights", &VehicleGUI::TrunOnLights)
      .Op("TrunOffLights", &VehicleGUI::TrunOffLights)
      .Op("CarAccelForward", &VehicleGUI::CarAccelForward)
      .Op("CarAccelBack", &VehicleGUI::CarAccelBack)
      .Op("CarSteer", &VehicleGUI::CarSteer)
      .Op("CarHandBrake", &VehicleGUI::CarHandBrake)
      .Op("SwitchGear", &VehicleGUI::SwitchGear)
      .Op("CameraSwitch", &VehicleGUI::CameraSwitch)
      .Op("RestCar", &VehicleGUI::RestCar)
      .Op("CarHorn", &VehicleGUI::CarHorn);
}

}  // namespace furrow
