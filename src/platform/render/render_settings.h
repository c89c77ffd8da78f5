#pragma once
// The world's render settings (a world service): ambient light, fog and the sky. The day-night
// cycle changes them every frame; a scene sets its starting values with a SceneRenderSettings
// component.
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

  // How much of a surface's own colour is left at `distance` metres (1 near, toward 0 far).
  float FogFactor(float distance) const;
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

  void Awake() override;
  static void Declare(Declaration<SceneRenderSettings>& d);
};

}  // namespace furrow
