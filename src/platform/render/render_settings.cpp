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
      return span <= 0 ? (distance >= fogEndDistance ? 0.0f : 1.0f)
                       : math::Clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential: return std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
      const float d = fogDensity * distance;
      return std::exp(-d * d);
    }
  }
  return 1;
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
}

void SceneRenderSettings::Declare(Declaration<SceneRenderSettings>& d) {
  d.Field("ambientLight", &SceneRenderSettings::ambientLight)
      .Field("fog", &SceneRenderSettings::fog)
      .Field("fogMode", &SceneRenderSettings::fogMode)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogDensity", &SceneRenderSettings::fogDensity)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("skybox", &SceneRenderSettings::skybox);
}

}  // namespace furrow
