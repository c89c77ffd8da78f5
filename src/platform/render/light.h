#pragma once
// Lights: the directional sun, and local point and spot lights (headlights, rear lights,
// street lights). A light shines while its component is enabled and its object active. A
// local light reaches `range` metres; a spot light lights a cone of `spotAngle` degrees
// around its object's forward direction.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace furrow {

enum class LightType { Directional, Point, Spot };
FURROW_ENUM_NAMES(LightType, "Directional", "Point", "Spot");

class Light final : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;  // full cone angle, degrees
  int cullingMask = -1;  // layers it lights
  // A soft glow drawn at the light, in metres across (0: none): lamps read from afar at night.
  float haloSize = 0;

  void SetIntensity(float value) { intensity = value; }

  static void Declare(Declaration<Light>& d);
};

}  // namespace furrow
