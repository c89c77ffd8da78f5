/*
 * Drives the sky, ambient colour, fog, sun and street light flag from one cycle clock. Initialize
 * must run first, as it fills the skies, phase boundaries and full sun intensity that the rest
 * reads. Each Update then enters a new phase if one is due, fades the light, advances the clock
 * and finally passes colours and sky blend to the render settings. The ambient colour lives in
 * RenderSettings, which is where the fog and tint get it from.
 */
#include "world/day_night_controller.h"

#include <cmath>

#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

namespace {

// Held in the world's lasting storage, so it does not belong to any one controller.
struct StreetLightFlag {
  bool on = false;
};

// The skies a controller takes when the scene names none.
constexpr const char* kDawnDuskSky = "DawnDusk Skybox";
constexpr const char* kDaySky = "Sunny2 Skybox";
constexpr const char* kNightSky = "StarryNight Skybox";

// The built-in material is used only when the world has no library; otherwise the library's answer
// is returned as it is and its error text is dropped.
MaterialPtr NamedSky(World& world, const char* name) {
  std::string error;
  if (MaterialLibrary* library = world.Service<MaterialLibrary>())
    return library->Find(name, world.scenes().assetFolder(), error);
  return BuiltinMaterial(name);
}

}  // namespace

// Returns a reference, so callers can both read and set the flag.
bool& DayNightController::LightsOn(World& world) { return world.Lasting<StreetLightFlag>().on; }

// Looked up at each use and null when the object has no Light, so callers check it.
Light* DayNightController::Sun() const { return sceneObject().GetComponent<Light>(); }

void DayNightController::SetSky(const MaterialPtr& sky) {
  if (RenderSettings* settings = world().Service<RenderSettings>()) settings->skybox = sky;
}

const MaterialPtr& DayNightController::SkyOf(DayPhase phase) const {
  switch (phase) {
    case DayPhase::Night: return nightSkybox;
    case DayPhase::Day: return daySkybox;
    case DayPhase::Dawn:
    case DayPhase::Dusk: break;
  }
  return dawnDuskSkybox;
}

// Depends on currentPhase, so it must run after any phase change of the frame. In a 120 s day, t =
// 7.5 is a quarter into dawn and blends the dawn sky halfway toward the night sky.
void DayNightController::BlendSky(float t) {
  RenderSettings* settings = world().Service<RenderSettings>();
  if (!settings) return;
  const SkyMix mix = SkyMixFor(currentPhase, t, Times());
  // Day, night and the exact middle of a fade have amount 0 and need no target; a missing target
  // sky also forces the blend to 0.
  settings->skyboxBlendTarget = mix.amount > 0 ? SkyOf(mix.toward) : nullptr;
  settings->skyboxBlend = settings->skyboxBlendTarget ? mix.amount : 0;
}

void DayNightController::SetAmbient(Color c) {
  if (RenderSettings* settings = world().Service<RenderSettings>()) settings->ambientLight = c;
}

Color DayNightController::Ambient() const {
  const RenderSettings* settings = world().Service<RenderSettings>();
  return settings ? settings->ambientLight : fullLight;
}

// Skies set by the scene are kept and only empty ones are filled. The phase times are derived
// here, so a later change of dayCycleLength does not move them until this runs again.
void DayNightController::Initialize() {
  World& w = world();
  if (!dawnDuskSkybox) dawnDuskSkybox = NamedSky(w, kDawnDuskSky);
  if (!daySkybox) daySkybox = NamedSky(w, kDaySky);
  if (!nightSkybox) nightSkybox = NamedSky(w, kNightSky);
  const DayTimes times = DayTimes::For(dayCycleLength);
  dawnTime = times.dawn;
  quarterDay = times.quarter;
  dayTime = times.day;
  duskTime = times.dusk;
  nightTime = times.night;
  // Taken as the full-day value that dawn and dusk scale, so the sun must not be partly faded when
  // this runs.
  if (const Light* sun = Sun()) lightIntensity = sun->intensity;
}

// Switches the light off but leaves its intensity alone; SetDawn must enable it again.
void DayNightController::SetNight() {
  SetSky(nightSkybox);
  SetAmbient(fullDark);
  if (Light* sun = Sun()) sun->SetEnabled(false);
  currentPhase = DayPhase::Night;
}

// Sets no ambient colour or intensity, because UpdateDaylight starts both fades in the same frame.
void DayNightController::SetDawn() {
  SetSky(dawnDuskSkybox);
  if (Light* sun = Sun()) sun->SetEnabled(true);
  currentPhase = DayPhase::Dawn;
}

// Sets the exact full values, since the last dawn frame usually stops just short of them.
void DayNightController::SetDay() {
  SetSky(daySkybox);
  SetAmbient(fullLight);
  if (Light* sun = Sun()) sun->intensity = lightIntensity;
  currentPhase = DayPhase::Day;
}

void DayNightController::SetDusk() {
  SetSky(dawnDuskSkybox);
  currentPhase = DayPhase::Dusk;
}

void DayNightController::UpdateWorldTime() {
  worldTimeHour = WorldTimeHour(currentCycleTime, dayCycleLength, hoursPerDay, dawnTimeOffset);
}

// Expects the phase to be settled for this frame, since that picks the fade. Day and night keep
// the light their setters gave.
void DayNightController::UpdateDaylight() {
  const float t = currentCycleTime;
  const DayTimes times = Times();
  Light* sun = Sun();
  if (currentPhase == DayPhase::Dawn) {
    SetAmbient(Color::Lerp(fullDark, fullLight, DawnProgress(t, times)));
    // With a quarter of 30 s, t = 15 gives half of lightIntensity; the check avoids dividing by
    // zero.
    if (sun && quarterDay > 0) sun->intensity = lightIntensity * (t - dawnTime) / quarterDay;
  } else if (currentPhase == DayPhase::Dusk) {
    SetAmbient(Color::Lerp(fullLight, fullDark, DuskProgress(t, times)));
    // Dusk starting at 60 gives (30 - 15) / 30, again half, at t = 75.
    if (sun && quarterDay > 0) sun->intensity = lightIntensity * (quarterDay - (t - duskTime)) / quarterDay;
  }
  const float frameTime = world().clock().deltaTime();
  // The turn goes on in every phase: a 0.5 s frame of a 120 s day adds 1.5 degrees.
  if (dayCycleLength > 0) transform().Rotate({0, 360 * frameTime / dayCycleLength, 0});
}

void DayNightController::Update() {
  World& w = world();
  // The whole frame works from this time, even after currentCycleTime moves on below.
  const float t = currentCycleTime;
  const DayPhase next = NextPhase(currentPhase, t, Times());
  if (next != currentPhase) {
    switch (next) {
      case DayPhase::Night: SetNight(); break;
      case DayPhase::Dawn: SetDawn(); break;
      case DayPhase::Day: SetDay(); break;
      case DayPhase::Dusk: SetDusk(); break;
    }
    // Written only when the phase changes; the phase setters themselves leave the flag alone.
    LightsOn(w) = next == DayPhase::Night;
  }
  UpdateWorldTime();
  UpdateDaylight();
  // The remainder carries over, so 119.9 + 0.3 wraps to 0.2, which lets night give way to dawn.
  if (dayCycleLength > 0) currentCycleTime = std::fmod(t + w.clock().deltaTime(), dayCycleLength);
  // Read after UpdateDaylight so that tint and fog match this frame's fade.
  const Color ambient = Ambient();
  if (daySkybox) daySkybox->SetColor("_Tint", ambient);
  if (RenderSettings* settings = w.Service<RenderSettings>()) settings->fogColor = ambient;
  // Uses the time from before the advance, keeping the sky in step with the light.
  BlendSky(t);
}

// Registers the running clock, phase and derived times along with the settings, and the four phase
// setters as operations.
void DayNightController::Declare(Declaration<DayNightController>& d) {
  d.Field("dayCycleLength", &DayNightController::dayCycleLength)
      .Field("currentCycleTime", &DayNightController::currentCycleTime)
      .Field("currentPhase", &DayNightController::currentPhase)
      .Field("hoursPerDay", &DayNightController::hoursPerDay)
      .Field("dawnTimeOffset", &DayNightController::dawnTimeOffset)
      .Field("worldTimeHour", &DayNightController::worldTimeHour)
      .Field("fullLight", &DayNightController::fullLight)
      .Field("fullDark", &DayNightController::fullDark)
      .Field("dawnDuskSkybox", &DayNightController::dawnDuskSkybox)
      .Field("dawnDuskFog", &DayNightController::dawnDuskFog)
      .Field("daySkybox", &DayNightController::daySkybox)
      .Field("dayFog", &DayNightController::dayFog)
      .Field("nightSkybox", &DayNightController::nightSkybox)
      .Field("nightFog", &DayNightController::nightFog)
      .Field("dawnTime", &DayNightController::dawnTime)
      .Field("dayTime", &DayNightController::dayTime)
      .Field("duskTime", &DayNightController::duskTime)
      .Field("nightTime", &DayNightController::nightTime)
      .Field("quarterDay", &DayNightController::quarterDay)
      .Field("lightIntensity", &DayNightController::lightIntensity)
      .Op("SetDawn", &DayNightController::SetDawn)
      .Op("SetDay", &DayNightController::SetDay)
      .Op("SetDusk", &DayNightController::SetDusk)
      .Op("SetNight", &DayNightController::SetNight);
}

}  // namespace furrow
