#pragma once
// A farm as small as the saved game needs, built in code: the main camera with the hub and the
// roster; a car, a tractor and a combine; a plow, a seeder, a wheat head and two trailers; three
// fields; a shop offer for a pickup that waits inactive; and the saved game with its lists.
// Two of these on one store are the game before and after a restart.
#include <string>

#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "persistence/save_system.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"
#include "vehicles/vehicle_gui.h"

namespace furrow::test {

struct SavedFarm {
  // Builds the farm in `world` (which has `store` as its settings store); the saved game
  // restores from the store as it is created, last.
  explicit SavedFarm(World& world);

  World& world;
  GameUI* hub = nullptr;
  VehicleGUI* roster = nullptr;
  SaveSystem* saves = nullptr;

  SceneObject& Object(const std::string& name) const;
  CarController& Car(const std::string& name) const { return *Object(name).GetComponent<CarController>(); }
  TrailerController& Trailer(const std::string& name) const {
    return *Object(name).GetComponent<TrailerController>();
  }
  VehicleComponent& Implement(const std::string& name) const {
    return *Object(name).GetComponent<VehicleComponent>();
  }
  FarmGround& Field(const std::string& name) const { return *Object(name).GetComponent<FarmGround>(); }
};

}  // namespace furrow::test
