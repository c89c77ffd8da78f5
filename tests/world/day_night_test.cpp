// Day and night: the four phases of the 120-second day and their boundaries, a long frame
// skipping the dawn, the sun's fade and its daily turn, the fog that follows the ambient colour,
// the street lights, the world clock's hours, a paused game standing still, and the sky and the
// outdoor light the renderer makes of it all through a day.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/outdoor_light.h"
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
  void Load(bool withSun, Json fields = Json::object(), Json rotation = {0, 0, 0}) {
    Json sun = {{"name", "Sun"}, {"rotation", rotation}, {"components", Json::array()}};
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

TEST(DayCycle, TheSkyRunsIntoTheNextPhasesThroughDawnAndDusk) {
  const DayTimes times = DayTimes::For(120);
  struct Case {
    DayPhase phase;
    float t;
    DayPhase toward;
    float amount;
  } cases[] = {
      {DayPhase::Dawn, 0, DayPhase::Night, 1},   {DayPhase::Dawn, 7.5f, DayPhase::Night, 0.5f},
      {DayPhase::Dawn, 15, DayPhase::Day, 0},    {DayPhase::Dawn, 30, DayPhase::Day, 1},
      {DayPhase::Day, 45, DayPhase::Day, 0},     {DayPhase::Dusk, 60, DayPhase::Day, 1},
      {DayPhase::Dusk, 82.5f, DayPhase::Night, 0.5f}, {DayPhase::Dusk, 90, DayPhase::Night, 1},
      {DayPhase::Night, 100, DayPhase::Night, 0},
  };
  for (const Case& c : cases) {
    const SkyMix mix = SkyMixFor(c.phase, c.t, times);
    EXPECT_NEAR(mix.amount, c.amount, 1e-4f) << c.t;
    if (c.amount > 0) {
      EXPECT_EQ(mix.toward, c.toward) << c.t;
    }
  }
}

// The map's sun: up at a quarter of the dawn, 55 degrees high at noon, set at a quarter of the
// dusk. Sampled every frame of a day, what the renderer makes of the sky and the light.
TEST_F(DayNight, TheSkyAndTheOutdoorLightFollowTheDay) {
  Load(true, {{"currentCycleTime", 31}, {"currentPhase", "Dawn"}}, {37.5, -35, -43.7});
  const DayNightController& d = day();
  world.RunFrame(0.05f);
  ASSERT_TRUE(d.dawnDuskSkybox && d.daySkybox && d.nightSkybox);
  auto brightness = [](Color c) { return c.r + c.g + c.b; };
  auto warmth = [](Color c) { return c.r / std::max(c.b, 1e-4f); };
  const SkyLook dawn_dusk = SkyLookOf(*d.dawnDuskSkybox), night = SkyLookOf(*d.nightSkybox);

  OutdoorLight last = ResolveOutdoorLight(render(), sun());
  float worst_step = 0;
  struct Mark {
    OutdoorLight light;
    Color fog;
  };
  std::vector<std::pair<float, Mark>> marks;  // moments of each phase
  for (int frame = 0; frame < 120 * 20; ++frame) {
    const float t = d.currentCycleTime;
    world.RunFrame(0.05f);
    const OutdoorLight now = ResolveOutdoorLight(render(), sun()->isActiveAndEnabled() ? sun() : nullptr);
    for (auto [a, b] : {std::pair{last.sky.zenith, now.sky.zenith}, std::pair{last.sky.horizon, now.sky.horizon},
                        std::pair{last.skyFill, now.skyFill}})
      worst_step = std::max({worst_step, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
    for (float at : {15.0f, 22.0f, 45.0f, 68.0f, 75.0f, 105.0f})
      if (t < at && at <= t + 0.05f) marks.emplace_back(at, Mark{now, render().fogColor});
    last = now;
  }
  EXPECT_LT(worst_step, 0.02f) << "the sky and its light run on without a jump through every change";
  ASSERT_EQ(marks.size(), 6u);
  std::map<float, OutdoorLight> at;
  std::map<float, Color> fog;
  for (const auto& [t, mark] : marks) {
    at[t] = mark.light;
    fog[t] = mark.fog;
  }

  // Each phase shows its own sky at its middle: the dawn's and the dusk's, the day's under
  // the full light, the night's with its stars.
  for (float t : {15.0f, 75.0f}) EXPECT_TRUE(Near(at[t].sky.zenith, dawn_dusk.zenith)) << t;
  EXPECT_TRUE(Near(at[45].sky.zenith, SkyLookOf(*d.daySkybox).zenith));
  EXPECT_TRUE(Near(at[105].sky.zenith, night.zenith));
  EXPECT_EQ(at[105].sky.stars, 1);
  EXPECT_EQ(at[45].sky.stars, 0);

  // The sun: warm and low in the morning and the evening, whiter and stronger at noon, gone
  // at night, and with it the bounce off the ground and the glow in the fog.
  EXPECT_GT(warmth(at[22].sun), 1.5f * warmth(at[45].sun));
  EXPECT_GT(warmth(at[68].sun), 1.5f * warmth(at[45].sun));
  EXPECT_GT(brightness(at[45].sun), 1.3f * brightness(at[22].sun));
  EXPECT_EQ(brightness(at[105].sun), 0);
  EXPECT_EQ(brightness(at[105].bounce), 0);
  EXPECT_TRUE(Near(at[105].fogTowardSun, fog[105]));
  EXPECT_GT(brightness(at[45].bounce), 0.05f * brightness(at[45].sun));
  EXPECT_GT(warmth(at[68].fogTowardSun), 1.1f * warmth(fog[68])) << "the evening haze glows toward the sun";
  // The bounce travels back toward the sun, a little upward: it lights the sides turned away.
  const Vector3 toward_sun = at[45].sunTravel * -1;
  EXPECT_GT(Vector3::Dot(at[45].bounceTravel, Vector3{toward_sun.x, 0, toward_sun.z}), 0);
  EXPECT_GT(at[45].bounceTravel.y, 0);

  // The fill: the sky's from above bluer than the ground's from below by day, both from the
  // ambient colour, so the night's is a dim one.
  EXPECT_LT(warmth(at[45].skyFill), warmth(at[45].groundFill));
  EXPECT_LT(brightness(at[105].skyFill), 0.05f * brightness(at[45].skyFill));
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
