#include "platform/render/sun_shadow.h"

#include <cmath>

namespace furrow {

glm::mat4 SunShadowMatrix(Vector3 camera_position, Vector3 camera_forward, Vector3 sun_travel,
                          const SunShadowView& v) {
  const Vector3 f = sun_travel.SqrLength() > 1e-8f ? sun_travel.Normalized() : Vector3{0, -1, 0};
  const Vector3 up = std::fabs(f.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::Up();
  const Vector3 r = Vector3::Cross(up, f).Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Ahead of the camera, where the nearby ground it looks at lies.
  const Vector3 focus = camera_position + camera_forward * (v.radius * 0.6f);
  const float texel = 2 * v.radius / static_cast<float>(v.texels);
  const float cx = std::floor(Vector3::Dot(focus, r) / texel) * texel;
  const float cy = std::floor(Vector3::Dot(focus, u) / texel) * texel;
  const float cz = Vector3::Dot(focus, f);
  // Rows: across, up and along the light, each scaled into -1..1 (column-major below).
  glm::mat4 m(0.0f);
  m[0] = {r.x / v.radius, u.x / v.radius, f.x / v.depth, 0};
  m[1] = {r.y / v.radius, u.y / v.radius, f.y / v.depth, 0};
  m[2] = {r.z / v.radius, u.z / v.radius, f.z / v.depth, 0};
  m[3] = {-cx / v.radius, -cy / v.radius, -cz / v.depth, 1};
  return m;
}

}  // namespace furrow
