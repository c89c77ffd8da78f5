/*
 * Works out how much fog covers a surface at a given distance, and from what distance drawing can
 * stop. SceneRenderSettings carries the same values as scene data: Declare names its fields for
 * loading, and Awake copies them into the world's RenderSettings service. A new setting has to be
 * added in both of those places.
 */
#include "platform/render/render_settings.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

float RenderSettings::FogFactor(float distance) const {
  if (!fog) return 1;
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // With start 0 and end 300, a surface at 75 keeps 225 / 300 = 0.75 of its colour. When the
      // end is not beyond the start there is no ramp to divide by, so the fog becomes a hard step
      // at the end distance.
      return span <= 0 ? (distance >= fogEndDistance ? 0.0f : 1.0f)
                       : math::Clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential: return std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      // Squaring keeps near surfaces clearer: at density 0.01, distance 10 leaves about 0.99 and
      // distance 100 about 0.37.
      const float d = fogDensity * distance;
      return std::exp(-d * d);
    }
  }
  return 1;
}

float RenderSettings::FogWallDistance() const {
  constexpr float kLn256 = 5.5452f;  // the fog leaves 1/256 of a colour at this optical depth
  if (!fog) return INFINITY;
  switch (fogMode) {
    case FogMode::Linear: return fogEndDistance > fogStartDistance ? fogEndDistance : INFINITY;
    // FogFactor solved for the distance where 1/256 is left: density 0.01 gives about 555 here and
    // about 235 in the squared mode. Zero density hides nothing, hence infinity.
    case FogMode::Exponential: return fogDensity > 0 ? kLn256 / fogDensity : INFINITY;
    case FogMode::ExponentialSquared: return fogDensity > 0 ? std::sqrt(kLn256) / fogDensity : INFINITY;
  }
  return INFINITY;
}

void SceneRenderSettings::Awake() {
  RenderSettings* s = world().Service<RenderSettings>();
  if (!s) return;
  s->ambientLight = ambientLight;
  s->fog = fog;
  s->fogMode = fogMode;
  s->fogColor = fogColor;
  s->fogDensity = fogDensity;
  s->fogStartDistance = fogStartDistance;
  s->fogEndDistance = fogEndDistance;
  s->skybox = skybox;
  // The blend is not part of the scene data, so it is cleared here; otherwise a mix left in the
  // service would tint this scene's skybox.
  s->skyboxBlendTarget = nullptr;
  s->skyboxBlend = 0;
  s->ambientSkyHue = ambientSkyHue;
  s->ambientGroundColor = ambientGroundColor;
  s->bounceShare = bounceShare;
  s->lowSunColor = lowSunColor;
  s->lowSunWarmth = lowSunWarmth;
  s->fogSunScatter = fogSunScatter;
}

void SceneRenderSettings::Declare(Declaration<SceneRenderSettings>& d) {
  d.Field("ambientLight", &SceneRenderSettings::ambientLight)
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogMode", &SceneRenderSettings::fogMode)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogDensity", &SceneRenderSettings::fogDensity)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("skybox", &SceneRenderSettings::skybox)
      .Field("ambientSkyHue", &SceneRenderSettings::ambientSkyHue, Within(0.0f, 1.0f))
      .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
      .Field("bounceShare", &SceneRenderSettings::bounceShare, Within(0.0f, 4.0f))
      .Field("lowSunColor", &SceneRenderSettings::lowSunColor)
      .Field("lowSunWarmth", &SceneRenderSettings::lowSunWarmth, Within(0.0f, 1.0f))
      .Field("fogSunScatter", &SceneRenderSettings::fogSunScatter, Within(0.0f, 1.0f));
}

}  // namespace furrow
