/*
 * Copies the driven controller's position, not its rotation, every frame. While the hub, its
 * roster or a driven controller is missing, the object stays where it last was.
 */
#include "traffic/follow_driven.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/driven_vehicle.h"

namespace furrow {

void FollowDriven::Update() {
  const PlayState* hub = PlayState::manager.in(world());
  const DrivenVehicle* roster = hub ? hub->sceneObject().GetComponent<DrivenVehicle>() : nullptr;
  const CarController* driven = roster ? roster->DrivenController() : nullptr;
  if (driven) transform().SetPosition(driven->transform().position());
}

}  // namespace furrow
