#pragma once
// A small farmyard for the roster and the driving HUD, set up as the game sets up the map: the
// registered components, the settings store and physics; the car, the tractor and the combine
// from their templates on flat ground; the main camera carrying the camera, the orbit camera,
// the roster with its HUD and the game hub; the HUD's widgets and the hub's tutorial cards.
//
//   vehicle  roster index  headlight      fixed views
//   Car      0             off            none
//   Tractor  1 (target)    on             "Cab View", "Hood View"
//   Combine  2             none           "Cab View"
#include <string>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicles/vehicle_gui.h"
#include "world/camera_default.h"

namespace furrow::test {

class Farmyard : public ::testing::Test {
 protected:
  void SetUp() override;

  // One frame of `dt` seconds.
  void Frame(float dt = 1.0f / 60) { world.RunFrame(dt); }
  // Frames of one physics step each, for `seconds`.
  void Run(float seconds);
  // A key pressed and released again over two frames.
  void Press(Key key);

  SceneObject& Object(const std::string& path) const;
  CarController& Car(const std::string& name) const;
  Transform& Root(const std::string& name) const;
  // Which roster vehicle drives as the player's ("" when none, "several" when more than one).
  std::string PlayerDriven() const;

  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
  VehicleGUI* hud = nullptr;
  CameraDefault* orbit = nullptr;
  GameUI* hub = nullptr;
};

}  // namespace furrow::test
