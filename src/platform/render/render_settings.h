#pragma once
// The world's render settings (a world service): ambient light, fog and the sky, and how the
// outdoors is lit from them (outdoor_light.h). The day-night cycle changes them every frame; a
// scene sets its starting values with a SceneRenderSettings component.
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace furrow {

enum class FogMode { Linear, Exponential, ExponentialSquared };
FURROW_ENUM_NAMES(FogMode, "Linear", "Exponential", "ExponentialSquared");

struct RenderSettings {
  // The one ambient colour (also the ambient sky colour); added to every lit surface.
  Color ambientLight{0.45f, 0.47f, 0.5f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;    // linear fog
  float fogEndDistance = 300;    // linear fog
  MaterialPtr skybox;            // a Sky material; none: cameras clearing to the sky show the fog colour
                                 // (fog on) or their background colour
  // The sky shown is `skybox` mixed this far (0..1) toward `skyboxBlendTarget`: the day and night
  // run one sky's colours into the next through each change of sky.
  MaterialPtr skyboxBlendTarget;
  float skyboxBlend = 0;

  // The outdoor light made from the colours above and the sun (the strongest directional light):
  float ambientSkyHue = 0.4f;                        // how much of the sky's own hue the fill from above takes
  Color ambientGroundColor{0.55f, 0.52f, 0.42f, 1};  // the fill from below: the ambient seen off the ground
  float bounceShare = 0.35f;                         // of the sun's light, back off the ground opposite it
  Color lowSunColor{1, 0.62f, 0.38f, 1};             // what the sun's colour turns toward as it sinks
  float lowSunWarmth = 0.75f;                        // ... and how far
  float fogSunScatter = 0.6f;                        // how far the fog takes the sun's colour toward the sun

  // How much of a surface's own colour is left at `distance` metres (1 near, toward 0 far).
  float FogFactor(float distance) const;
  // From how far the fog hides a surface wholly (less than one step of an 8-bit colour is
  // left): nothing beyond it needs drawing. Infinite without fog.
  float FogWallDistance() const;
  // Back to the defaults above (a new scene without its own settings).
  void Reset() { *this = RenderSettings(); }
};

// Scene data for the render settings: on creation it copies its fields into the world's
// RenderSettings service.
class SceneRenderSettings final : public Component {
 public:
  Color ambientLight{0.45f, 0.47f, 0.5f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  MaterialPtr skybox;
  float ambientSkyHue = 0.4f;
  Color ambientGroundColor{0.55f, 0.52f, 0.42f, 1};
  float bounceShare = 0.35f;
  Color lowSunColor{1, 0.62f, 0.38f, 1};
  float lowSunWarmth = 0.75f;
  float fogSunScatter = 0.6f;

  void Awake() override;
  static void Declare(Declaration<SceneRenderSettings>& d);
};

}  // namespace furrow
