// The implement's work switch: animation, digger and its dust, and the flag go on and off
// together, switching to the state it is in changes nothing, and a missing part is skipped.
#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {
namespace {

TEST(ImplementWork, TheSwitchMovesAnimationDiggerDustAndFlagTogether) {
  RegisterGameComponents();
  World world;
  SceneObject& plow = world.CreateObject("Plow");
  VehicleComponent& implement = plow.AddComponent<VehicleComponent>();
  Animator& animator = plow.AddComponent<Animator>();
  SceneObject& digger = world.CreateObject("Digger", &plow.transform());
  ParticleSystem& dust = digger.AddComponent<ParticleSystem>();
  implement.animator = Ref<Animator>(&animator);
  implement.digger = Ref<SceneObject>(&digger);
  implement.SwitchWorkOff();  // idle from the start: off again is still off

  struct Step {
    bool on;
  } steps[] = {{false}, {true}, {true}, {false}, {false}, {true}};
  for (const Step& s : steps) {
    if (s.on) implement.SwitchWorkOn();
    else implement.SwitchWorkOff();
    EXPECT_EQ(implement.farming, s.on);
    EXPECT_EQ(animator.GetBool("active"), s.on);
    EXPECT_EQ(digger.activeSelf(), s.on);
    EXPECT_EQ(dust.emitting, s.on);
    EXPECT_FALSE(implement.connected);  // the switch touches nothing else
  }

  // Without animation or digger the flag still follows.
  VehicleComponent& bare = world.CreateObject("Trailer").AddComponent<VehicleComponent>();
  bare.SwitchWorkOn();
  EXPECT_TRUE(bare.farming);
  bare.SwitchWorkOff();
  EXPECT_FALSE(bare.farming);
}

}  // namespace
}  // namespace furrow::test
