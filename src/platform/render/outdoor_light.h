#pragma once
// The light of the outdoors, worked out once a frame from the render settings and the sun (the
// strongest directional light), so the sky drives the light:
//   - the sky shown: the sky material's gradient, run toward the next sky's by the day and night;
//   - the sun, its colour turning warm as it sinks, gone once it is below the horizon;
//   - a fill from the sky: the ambient colour taking some of the sky's own hue from above and
//     the ground's colour from below (a hemisphere);
//   - a bounce off the ground from the side opposite the sun: a share of its light in the
//     ground's colour;
//   - the fog, taking the sun's colour as one looks toward the sun.
// The sky's and the fog's colours are screen colours, as authored; the lights (the fills, the
// sun, the bounce) are linear light, intensity included, as the shaders add them up.
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace furrow {

struct RenderSettings;
class Light;
class Material;

struct SkyLook {
  Color zenith, horizon, ground;  // straight up, at the horizon, straight down
  float sunSize = 0.03f;          // radius of the sun's disc, radians
  float stars = 0;                // 0..1
  float horizonFog = 0.85f;       // how much the horizon fades into the fog
};

// A sky material's own look: its "_SkyColor", "_HorizonColor" and "_GroundColor" times its
// colour and "_Tint", its "_SunSize", "_Stars" and "_HorizonFog".
SkyLook SkyLookOf(const Material& sky);
// The sky shown: the settings' skybox mixed `skyboxBlend` of the way toward `skyboxBlendTarget`.
SkyLook ResolveSky(const RenderSettings& settings);

struct OutdoorLight {
  SkyLook sky;
  bool hasSky = false;               // a Sky material is set
  Color skyFill, groundFill;         // the fill from above and from below (linear)
  Vector3 sunTravel{0, -1, 0};       // the way the sun's light travels (unit)
  Color sun = Color::Black();        // linear, times its intensity; black below the horizon
  float sunAboveHorizon = 0;         // 0 set .. 1 risen
  Vector3 bounceTravel{0, 1, 0};     // the way the bounced light travels (unit)
  Color bounce = Color::Black();     // linear
  Color fogTowardSun;                // the fog's screen colour looking straight at the sun
};

OutdoorLight ResolveOutdoorLight(const RenderSettings& settings, const Light* sun);

}  // namespace furrow
