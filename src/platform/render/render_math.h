#pragma once
// Matrices for drawing and culling (internal to the renderer). The world is left-handed with
// y up and z forward, so view space looks along +z and the projections are the left-handed
// ones; a triangle that is clockwise seen from the front stays clockwise on the screen.
#include <glm/glm.hpp>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/render/bounding_box.h"

namespace furrow {

class Camera;
class Transform;

inline glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }

glm::mat3 RotationMatrix(Quaternion q);
// Position, rotation and scale of a transform in the world.
glm::mat4 ModelMatrix(const Transform& t);
glm::mat4 ModelMatrix(Vector3 position, Quaternion rotation, Vector3 scale);
// World to camera space (the camera's pose inverted; its scale is ignored).
glm::mat4 ViewMatrix(const Camera& camera);
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect, float far_scale = 1);

// The six planes of a view volume, for culling boxes.
struct Frustum {
  glm::vec4 planes[6];
  static Frustum FromMatrix(const glm::mat4& view_projection);
  bool Intersects(const BoundingBox& box) const;
  bool Contains(Vector3 point, float radius) const;
};

// The world box of a local box moved by a matrix.
BoundingBox TransformBox(const BoundingBox& local, const glm::mat4& m);

}  // namespace furrow
