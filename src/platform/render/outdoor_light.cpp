#include "platform/render/outdoor_light.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace furrow {

namespace {

// 0 below `edge0`, 1 above `edge1`, a smooth step between.
float Step(float edge0, float edge1, float x) {
  const float t = math::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// A colour's hue at full strength: its brightest channel brought to 1.
Color Hue(Color c) {
  const float top = std::max({c.r, c.g, c.b});
  if (top <= 1e-4f) return Color::White();
  return {c.r / top, c.g / top, c.b / top, 1};
}

Color Opaque(Color c) { return {c.r, c.g, c.b, 1}; }

// A screen colour as light adds it up (the shaders' gamma of 2).
Color Linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b, 1}; }

}  // namespace

SkyLook SkyLookOf(const Material& m) {
  auto color = [&m](const char* name, Color fallback) { return m.HasColor(name) ? m.GetColor(name) : fallback; };
  const Color tint = Opaque(m.GetColor("_Tint") * m.color);
  SkyLook look;
  look.zenith = Opaque(color("_SkyColor", {0.32f, 0.52f, 0.85f}) * tint);
  look.horizon = Opaque(color("_HorizonColor", {0.75f, 0.84f, 0.92f}) * tint);
  look.ground = Opaque(color("_GroundColor", {0.36f, 0.36f, 0.33f}) * tint);
  look.sunSize = m.GetFloat("_SunSize", 0.03f);
  look.stars = m.GetFloat("_Stars", 0);
  look.horizonFog = m.GetFloat("_HorizonFog", 0.85f);
  return look;
}

SkyLook ResolveSky(const RenderSettings& s) {
  if (!s.skybox) return {};
  SkyLook look = SkyLookOf(*s.skybox);
  const float t = math::Clamp01(s.skyboxBlend);
  if (!s.skyboxBlendTarget || t <= 0) return look;
  const SkyLook other = SkyLookOf(*s.skyboxBlendTarget);
  look.zenith = Color::Lerp(look.zenith, other.zenith, t);
  look.horizon = Color::Lerp(look.horizon, other.horizon, t);
  look.ground = Color::Lerp(look.ground, other.ground, t);
  look.sunSize = math::Lerp(look.sunSize, other.sunSize, t);
  look.stars = math::Lerp(look.stars, other.stars, t);
  look.horizonFog = math::Lerp(look.horizonFog, other.horizonFog, t);
  return look;
}

OutdoorLight ResolveOutdoorLight(const RenderSettings& s, const Light* sun) {
  OutdoorLight out;
  out.hasSky = s.skybox != nullptr;
  out.sky = ResolveSky(s);
  const Color ambient = Opaque(s.ambientLight);
  // Without a sky the fill from above is the ambient colour as it stands.
  const Color sky_hue = out.hasSky ? Hue(out.sky.zenith) : Color::White();
  out.skyFill = Linear(ambient * Color::Lerp(Color::White(), sky_hue, s.ambientSkyHue));
  out.groundFill = Linear(ambient * Opaque(s.ambientGroundColor));
  out.fogTowardSun = Opaque(s.fogColor);
  if (!sun || sun->intensity <= 0) return out;

  const Vector3 travel = sun->transform().forward();
  out.sunTravel = travel;
  const float elevation = -travel.y;  // the sine of the sun's height above the horizon
  out.sunAboveHorizon = Step(-0.04f, 0.06f, elevation);
  const float low = 1 - Step(0.0f, 0.6f, elevation);
  const Color colour =
      Opaque(sun->color) * Color::Lerp(Color::White(), Opaque(s.lowSunColor), s.lowSunWarmth * low);
  out.sun = Linear(colour) * (sun->intensity * out.sunAboveHorizon);
  out.sun.a = 1;

  // The ground opposite the sun sends some of it back, from a little below the horizontal.
  Vector3 across{-travel.x, 0, -travel.z};
  across = across.SqrLength() > 1e-6f ? across.Normalized() : Vector3{0, 0, 1};
  out.bounceTravel = (across + Vector3{0, 0.35f, 0}).Normalized();
  out.bounce = out.sun * Linear(s.ambientGroundColor) * s.bounceShare;
  out.bounce.a = 1;

  const Color glare = colour * std::min(1.0f, sun->intensity);
  out.fogTowardSun = Color::Lerp(Opaque(s.fogColor), Opaque(glare), s.fogSunScatter * out.sunAboveHorizon);
  return out;
}

}  // namespace furrow
