/*
 * Binds fixed names to the light's data members and its one operation; these strings stand apart
 * from the C++ names, so renaming a member leaves them unchanged.
 */
#include "platform/render/light.h"

#include "platform/scene/declaration.h"

namespace furrow {

void Light::Declare(Declaration<Light>& d) {
  d.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("cullingMask", &Light::cullingMask)
      .Field("haloSize", &Light::haloSize)
      .Op("SetIntensity", &Light::SetIntensity);
}

}  // namespace furrow
