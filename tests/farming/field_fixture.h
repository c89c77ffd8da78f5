#pragma once
// A field as the map has it, small: a 40 x 20 m plane of 20 x 10 cells, 400 triangles of
// unshared vertices, on a ground box, with its renderer, mesh collider, trigger, map icon and
// two crop groups (4 wheat plants, 3 corn plants). Beside it a second field ("Other Field")
// and a box ("Crate") for rays that hit something else. Two tractors carry a plow each and a
// combine carries a head, each implement with a digger straight below its vehicle's origin;
// every vehicle stands registered on the field. The game hub holds the tutorial cards. The
// world gets what the app gives it: the settings store, physics and every registered
// component; the scene loads through the scene manager from scene data.
#include <string>

#include <gtest/gtest.h>

#include "farming/farm_ground.h"
#include "platform/geometry/mesh.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {

class FieldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  static constexpr int kTriangles = 400;

  void SetUp() override;

  SceneObject& Object(const std::string& path) const;
  CarController& Car(const std::string& name) const;
  VehicleComponent& Implement(const std::string& vehicle) const;
  Mesh& FieldMesh() const;
  Material& FieldMaterial() const;
  // The field's map icon as it is drawn.
  Color IconTint() const;
  std::string IconSprite() const;
  std::string MainTexture() const { return FieldMaterial().mainTexture ? FieldMaterial().mainTexture->name() : ""; }
  std::string WorkTexture() const { return FieldMaterial().workTexture ? FieldMaterial().workTexture->name() : ""; }
  HubStatics& Statics() { return PlayState::Statics(world); }

  // Puts the vehicle so that its digger stands over the middle of triangle `t` of the field.
  void Over(const std::string& vehicle, int t);
  // Puts it at a point of the ground plane.
  void At(const std::string& vehicle, float x, float z);
  void Frames(int n = 1, float dt = kFrame);
  // Drives the vehicle's digger over triangles first..last (one frame each).
  void Work(const std::string& vehicle, int first, int last);
  // The tractor sows the whole field, from Seedable, with its seeder set to `seed_type`.
  void Sow(int seed_type);
  // How many triangles of the field are painted (first vertex not unworked).
  int Painted() const;
  // Children of a crop group that stand (own active flag set).
  int Standing(const std::string& group) const;

  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
  FarmGround* field = nullptr;
};

}  // namespace furrow::test
