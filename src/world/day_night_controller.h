#pragma once
// The day and night, on the sun object: a day of `dayCycleLength` seconds of game time in four
// phases (dawn, day, dusk, night). Each phase change swaps the sky; through dawn and dusk the
// ambient colour and the sun's intensity fade between night and full day; the sun is off at
// night and turns once about its own up axis per day. The fog colour and the day sky's tint
// follow the ambient colour, and the street lights' flag is on through the night. The sky shown
// runs from one phase's colours into the next (day_cycle.h, SkyMixFor), and the renderer lights
// the outdoors from the sky, the ambient colour and the sun (platform/render/outdoor_light.h).
// The clock is the scaled game time, so a paused game stands still.
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "world/day_cycle.h"

namespace furrow {

class Light;
class World;

class DayNightController final : public Component {
 public:
  float dayCycleLength = 120;
  float currentCycleTime = 0;
  DayPhase currentPhase = DayPhase::Night;
  float hoursPerDay = 24;
  float dawnTimeOffset = 3;
  int worldTimeHour = 0;
  Color fullLight = Color{253, 248, 223, 255} * (1 / 255.0f);
  Color fullDark = Color{32, 28, 46, 255} * (1 / 255.0f);
  MaterialPtr dawnDuskSkybox;
  Color dawnDuskFog = Color{133, 124, 102, 255} * (1 / 255.0f);
  MaterialPtr daySkybox;
  Color dayFog = Color{180, 208, 209, 255} * (1 / 255.0f);
  MaterialPtr nightSkybox;
  Color nightFog = Color{12, 15, 91, 255} * (1 / 255.0f);
  float dawnTime = 0, dayTime = 0, duskTime = 0, nightTime = 0;
  float quarterDay = 0;
  float lightIntensity = 0;

  // Street lights on: set for the night, cleared at dawn, kept across map loads.
  static bool& LightsOn(World& world);

  void Initialize();
  void SetDawn();
  void SetDay();
  void SetDusk();
  void SetNight();
  void UpdateDaylight();
  void UpdateWorldTime();

  void Start() override { Initialize(); }
  void Update() override;

  static void Declare(Declaration<DayNightController>& d);

 private:
  Light* Sun() const;
  void SetSky(const MaterialPtr& sky);
  // The sky the renderer runs the current one toward, and how far.
  void BlendSky(float t);
  const MaterialPtr& SkyOf(DayPhase phase) const;
  void SetAmbient(Color c);
  Color Ambient() const;
  DayTimes Times() const { return {dawnTime, dayTime, duskTime, nightTime, quarterDay}; }
};

}  // namespace furrow
