/*
 * Builds the matrices that carry a point from an object's local space through the world and the
 * camera to clip space, and the box and plane tests used for culling. Frustum::FromMatrix takes
 * its planes from a combined view and projection matrix, and TransformBox brings local boxes into
 * the world space those planes are in. The functions keep no state between calls.
 */
#include "platform/render/render_math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/scalar.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"

namespace furrow {

glm::mat3 RotationMatrix(Quaternion q) {
  // Columns are the rotated axes, which keeps us independent of any handedness convention.
  return glm::mat3(ToGlm(q * Vector3::Right()), ToGlm(q * Vector3::Up()), ToGlm(q * Vector3::Forward()));
}

glm::mat4 ModelMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
  const glm::mat3 r = RotationMatrix(rotation);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(r[0] * scale.x, 0);
  m[1] = glm::vec4(r[1] * scale.y, 0);
  m[2] = glm::vec4(r[2] * scale.z, 0);
  m[3] = glm::vec4(ToGlm(position), 1);
  return m;
}

glm::mat4 ModelMatrix(const Transform& t) {
  // Walk up the parents so non-uniform scale on a parent skews children as it should.
  glm::mat4 m = ModelMatrix(t.localPosition(), t.localRotation(), t.localScale());
  // Each parent multiplies from the left, so a point passes through the object's own pose first
  // and the root's last.
  for (const Transform* p = t.parent(); p; p = p->parent())
    m = ModelMatrix(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

glm::mat4 ViewMatrix(const Camera& camera) {
  const Transform& t = camera.transform();
  const glm::mat3 r = RotationMatrix(t.rotation());
  // A rotation's inverse is its transpose, so no general inversion is needed. An unrotated camera
  // at z = -10 gets a translation of +10, which puts the world origin 10 units ahead of it.
  const glm::mat3 rt = glm::transpose(r);
  glm::mat4 v(rt);
  v[3] = glm::vec4(-(rt * ToGlm(t.position())), 1);
  return v;
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect, float far_scale) {
  // A near plane at 0 would make the perspective depth terms degenerate, and the far plane is kept
  // at least 0.01 beyond it so their difference is never zero.
  const float near_plane = std::max(camera.nearClipPlane, 1e-3f);
  const float far_plane = std::max(camera.farClipPlane * far_scale, near_plane + 1e-2f);
  if (camera.orthographic) {
    // orthographicSize is half the view's height: size 5 at aspect 2 shows 20 by 10 units.
    const float h = camera.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, near_plane, far_plane);
  }
  const float fov = math::Clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDegToRad;
  return glm::perspectiveLH_NO(fov, aspect, near_plane, far_plane);
}

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Rows of the matrix combine into the clip planes (left, right, bottom, top, near, far).
  const glm::mat4 t = glm::transpose(m);
  Frustum f;
  // A clip-space point is inside when -w <= x <= w, so the left plane is x + w >= 0, the sum of
  // two rows. All six normals point inward.
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  // Unit normals turn plane results into true distances, which the tests below compare with
  // extents and radii.
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::Intersects(const BoundingBox& box) const {
  if (box.empty()) return false;
  const glm::vec3 c = ToGlm(box.center()), e = ToGlm(box.extents());
  for (const glm::vec4& p : planes) {
    // The box's half-size along the plane normal. With normal (1, 0, 0), w 0, centre x -3 and
    // extent 2, the distance -3 is below -2 and the box is out. A box near a corner of the volume
    // may pass while outside it.
    const float reach = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -reach) return false;
  }
  return true;
}

bool Frustum::Contains(Vector3 point, float radius) const {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), ToGlm(point)) + p.w < -radius) return false;
  return true;
}

BoundingBox TransformBox(const BoundingBox& local, const glm::mat4& m) {
  BoundingBox out;
  if (local.empty()) return out;
  // The three low bits of i pick min or max on each axis, which visits all eight corners. A
  // rotated box therefore gets a looser axis-aligned one.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                           (i & 4) ? local.max.z : local.min.z};
    out.Encapsulate(FromGlm(glm::vec3(m * glm::vec4(corner, 1))));
  }
  return out;
}

}  // namespace furrow
