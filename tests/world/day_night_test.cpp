// Day and night: the four phases of the 120-second day and their boundaries, a long frame
// skipping the dawn, the sun's fade and its daily turn, the fog that follows the ambient colour,
// the street lights, the world clock's hours, and a paused game standing still.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"
#include "world/day_cycle.h"
#include "world/day_night_controller.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

TEST(DayCycle, TheWorldClocksHours) {
  struct Case {
    float t;
    int hour;
  } cases[] = {{0, 4}, {0.01f, 5}, {5, 5}, {5.01f, 6}, {30, 10}, {60, 16}, {90, 22}, {100, 24}, {105, 1}, {114.9f, 3}, {115.1f, 4}, {119.9f, 4}};
  for (const Case& c : cases) EXPECT_EQ(WorldTimeHour(c.t, 120, 24, 3), c.hour) << c.t;
}

TEST(DayCycle, EachPhaseFollowsOnlyItsPredecessorPastItsStart) {
  const DayTimes times = DayTimes::For(120);
  struct Case {
    DayPhase from;
    float t;
    DayPhase to;
  } cases[] = {
      {DayPhase::Night, 0, DayPhase::Night},  {DayPhase::Night, 0.1f, DayPhase::Dawn}, {DayPhase::Night, 31, DayPhase::Night},
      {DayPhase::Dawn, 30, DayPhase::Dawn},   {DayPhase::Dawn, 30.1f, DayPhase::Day},  {DayPhase::Day, 60.1f, DayPhase::Dusk},
      {DayPhase::Dusk, 90.1f, DayPhase::Night}, {DayPhase::Day, 95, DayPhase::Dusk},   {DayPhase::Dawn, 95, DayPhase::Day},
  };
  for (const Case& c : cases) EXPECT_EQ(NextPhase(c.from, c.t, times), c.to) << static_cast<int>(c.from) << " at " << c.t;
}

class DayNight : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    services.Attach(world);
    DayNightController::LightsOn(world) = false;
  }
  void Load(bool withSun, Json fields = Json::object()) {
    Json sun = {{"name", "Sun"}, {"components", Json::array()}};
    if (withSun) sun["components"].push_back({{"type", "Light"}, {"fields", {{"type", "Directional"}, {"intensity", 1.2}}}});
    sun["components"].push_back({{"type", "DayNightController"}, {"fields", fields}});
    Json lamp = {{"name", "Lamp"},
                 {"components", {{{"type", "Light"}}, {{"type", "Lights"}, {"fields", {{"lights", {"/Lamp"}}}}}}}};
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson({{"objects", {sun, lamp}}}, "Day", &error)) << error;
  }
  DayNightController& day() { return *world.FindByPath("/Sun")->GetComponent<DayNightController>(); }
  Light* sun() { return world.FindByPath("/Sun")->GetComponent<Light>(); }
  RenderSettings& render() { return *world.Service<RenderSettings>(); }
  // Runs whole seconds of 20 frames.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s * 20)); ++i) world.RunFrame(0.05f);
  }

  SettingsStore store;
  PresentationServices services;
  World world;
  PhysicsWorld physics{world};
};

bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}

TEST_F(DayNight, ADayRunsDawnDayDuskAndNightWithTheirSkiesLightAndStreetLights) {
  Load(true);
  const DayNightController& d = day();
  world.RunFrame(0.05f);
  EXPECT_EQ(d.currentPhase, DayPhase::Night);  // from the start state, dawn comes on the second frame
  world.RunFrame(0.05f);
  EXPECT_EQ(d.currentPhase, DayPhase::Dawn);
  EXPECT_EQ(render().skybox, d.dawnDuskSkybox);
  ASSERT_TRUE(d.dawnDuskSkybox && d.daySkybox && d.nightSkybox);

  struct Sample {
    float at;  // cycle time
    DayPhase phase;
    float intensity;  // of the sun's full 1.2
    bool lights;
  } samples[] = {{15, DayPhase::Dawn, 0.5f, false}, {45, DayPhase::Day, 1, false}, {75, DayPhase::Dusk, 0.5f, false},
                 {105, DayPhase::Night, -1, true},  {135, DayPhase::Dawn, 0.5f, false}};
  const Light* lamp = world.FindByPath("/Lamp")->GetComponent<Light>();
  for (const Sample& s : samples) {
    Seconds(s.at - static_cast<float>(world.clock().time));
    EXPECT_EQ(d.currentPhase, s.phase) << s.at;
    if (s.intensity < 0) {
      EXPECT_FALSE(sun()->enabled()) << s.at;
      EXPECT_TRUE(Near(render().ambientLight, d.fullDark));
      EXPECT_EQ(render().skybox, d.nightSkybox);
    } else {
      EXPECT_TRUE(sun()->enabled()) << s.at;
      EXPECT_NEAR(sun()->intensity, 1.2f * s.intensity, 0.01f) << s.at;
    }
    EXPECT_EQ(DayNightController::LightsOn(world), s.lights) << s.at;
    Seconds(0.05f);  // the street lights follow the flag in their own update
    EXPECT_EQ(lamp->enabled(), s.lights) << s.at;
    // The fog and the day sky's tint are the ambient colour at the end of every frame.
    EXPECT_TRUE(Near(render().fogColor, render().ambientLight)) << s.at;
    EXPECT_TRUE(Near(d.daySkybox->GetColor("_Tint"), render().ambientLight)) << s.at;
  }
  // Half way through the dawn the ambient colour is half way from the night to the day.
  // (The frame's fade used the cycle time before its step.)
  EXPECT_TRUE(Near(render().ambientLight, Color::Lerp(d.fullDark, d.fullLight, (d.currentCycleTime - 0.05f) / 30)));
}

TEST_F(DayNight, TheSunTurnsOnceADayAndWithoutOneTheRestStillRuns) {
  Load(false);
  const Quaternion start = world.FindByPath("/Sun")->transform().rotation();
  Seconds(60);
  const Vector3 half = world.FindByPath("/Sun")->transform().forward();
  EXPECT_NEAR(Vector3::Dot(half, start * Vector3::Forward()), -1, 1e-3);
  Seconds(60);
  EXPECT_NEAR(Vector3::Dot(world.FindByPath("/Sun")->transform().forward(), start * Vector3::Forward()), 1, 1e-3);
  EXPECT_EQ(day().currentPhase, DayPhase::Night);  // back at the start of the day: dawn comes next frame
  EXPECT_TRUE(Near(render().fogColor, render().ambientLight));
}

TEST_F(DayNight, ALongFrameFromTheNightPastTheDawnSkipsItForADay) {
  Load(true, {{"currentCycleTime", 110}});
  world.RunFrame(0.05f);
  // 0.2 s frames at most; a jump straight into the day is set by hand.
  day().currentCycleTime = 40;
  Seconds(1);
  EXPECT_EQ(day().currentPhase, DayPhase::Night);
  Seconds(79);  // to 120, then into the next day's dawn
  EXPECT_EQ(day().currentPhase, DayPhase::Night);
  Seconds(1);
  EXPECT_EQ(day().currentPhase, DayPhase::Dawn);
}

TEST_F(DayNight, APausedGameStandsStill) {
  Load(true, {{"currentCycleTime", 20}, {"currentPhase", "Dawn"}});
  Seconds(1);
  world.clock().timeScale = 0;
  const float t = day().currentCycleTime;
  const Vector3 facing = world.FindByPath("/Sun")->transform().forward();
  Seconds(30);
  EXPECT_EQ(day().currentCycleTime, t);
  EXPECT_EQ(day().currentPhase, DayPhase::Dawn);
  EXPECT_NEAR(Vector3::Dot(world.FindByPath("/Sun")->transform().forward(), facing), 1, 1e-6);
}

}  // namespace
}  // namespace furrow::test
