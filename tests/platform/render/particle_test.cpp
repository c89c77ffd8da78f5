// The particle emitter: releases its rate per second of game time, each particle starting
// with the emitter's values of that moment, stops releasing when told (the live ones live
// on), freezes while paused, gives the same smoke on every run, and keeps no more alive than the
// quality level's share of its budget.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/display.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

namespace furrow::test {
namespace {

ParticleSystem& MakeEmitter(World& world) {
  SceneObject& obj = world.CreateObject("Exhaust");
  obj.transform().SetEulerAngles({-90, 0, 0});  // pointing up
  ParticleSystem& ps = obj.AddComponent<ParticleSystem>();
  ps.emissionRate = 40;
  ps.startLifetime = 1;
  ps.randomness = 0;
  ps.startSpeed = 2;
  ps.drag = 0;
  ps.acceleration = {};
  return ps;
}

void Frames(World& world, int frames, float dt = 0.05f) {
  for (int i = 0; i < frames; ++i) world.RunFrame(dt);
}

TEST(Particles, EachQualityLevelKeepsItsShareOfTheBudgetAlive) {
  for (int level = 0; level < static_cast<int>(Display::QualityLevels().size()); ++level) {
    World world;
    Display display;
    display.SetQualityLevel(level);
    world.SetService(&display);
    ParticleSystem& ps = MakeEmitter(world);
    ps.maxParticles = 100;
    ps.emissionRate = 1000;  // far more than the budget holds
    Frames(world, 10);
    EXPECT_EQ(ps.particleCount(), static_cast<int>(std::lround(100 * display.quality().particleShare)))
        << display.quality().name;
  }
}

TEST(Particles, ReleaseTheirRateAndLiveTheirLifetime) {
  World world;
  ParticleSystem& ps = MakeEmitter(world);
  Frames(world, 10);  // 0.5 s at 40 a second
  EXPECT_NEAR(ps.particleCount(), 20, 1);
  Frames(world, 20);  // after a second, as many die as are born
  EXPECT_NEAR(ps.particleCount(), 40, 2);
  ps.Stop();
  Frames(world, 10);
  EXPECT_GT(ps.particleCount(), 0) << "released smoke lives on";
  Frames(world, 15);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST(Particles, EachStartsWithTheValuesOfItsMomentAndRisesAlongTheEmitter) {
  World world;
  ParticleSystem& ps = MakeEmitter(world);
  ps.shapeAngle = 0;
  ps.shapeRadius = 0;
  ps.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
  Frames(world, 5);
  ps.startColor = {0.2f, 0.2f, 0.2f, 0.8f};
  ps.startSpeed = 5;
  Frames(world, 5);
  const auto& p = ps.particles();
  ASSERT_GE(p.size(), 10u);
  EXPECT_EQ(p.front().color, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(p.back().color, Color(0.2f, 0.2f, 0.2f, 0.8f));
  EXPECT_NEAR(p.back().velocity.y, 5, 1e-3);
  EXPECT_GT(p.front().position.y, 0.5f);
  EXPECT_NEAR(p.front().position.x, 0, 1e-4);
}

TEST(Particles, FreezeWhilePausedAndRepeatExactly) {
  auto positions = [] {
    World world;
    ParticleSystem& ps = MakeEmitter(world);
    ps.randomness = 0.3f;
    Frames(world, 10);
    world.clock().timeScale = 0;
    const int before = ps.particleCount();
    const Vector3 first = ps.particles().front().position;
    Frames(world, 10);
    EXPECT_EQ(ps.particleCount(), before);
    EXPECT_EQ(ps.particles().front().position, first);
    std::vector<Vector3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

}  // namespace
}  // namespace furrow::test
