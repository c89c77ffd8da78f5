#include "platform/render/mesh_renderer.h"

#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"

namespace furrow {

Mesh* MeshRenderer::mesh() const {
  MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

std::shared_ptr<Mesh> MeshRenderer::sharedMesh() const {
  MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh : nullptr;
}

BoundingBox MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m || m->vertices.empty()) return {};
  if (m != bounds_mesh_ || m->geometryVersion != bounds_version_) {
    local_bounds_ = {};
    for (const Vector3& v : m->vertices) local_bounds_.Encapsulate(v);
    bounds_mesh_ = m;
    bounds_version_ = m->geometryVersion;
  }
  return TransformBox(local_bounds_, ModelMatrix(transform()));
}

MaterialPtr MeshRenderer::drawMaterial() const {
  static const MaterialPtr fallback = BuiltinMaterial("Default");
  return material ? material : fallback;
}

void MeshRenderer::Declare(Declaration<MeshRenderer>& d) { d.Inherit<Renderer>(); }

}  // namespace furrow
