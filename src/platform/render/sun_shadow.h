#pragma once
// Where the sun's shadow map lies (internal to the renderer): a square of ground `2 * radius`
// metres across, centred a little ahead of the camera so it covers what the camera looks at
// near by, seen straight along the sun's light. Its centre moves in whole texels, so the
// shadows' edges stand still while the camera moves.
#include <glm/glm.hpp>

#include "platform/math/vector.h"

namespace furrow {

struct SunShadowView {
  float radius = 32;  // half the square's side, metres: 6 cm texels at 1024
  float depth = 160;  // how far before and behind its centre casters count, metres
  int texels = 1024;  // along each side of the map
};

// World to the map's clip space (x, y and z in -1..1 inside it).
glm::mat4 SunShadowMatrix(Vector3 camera_position, Vector3 camera_forward, Vector3 sun_travel,
                          const SunShadowView& view);

}  // namespace furrow
