#include "platform/render/mesh_renderer.h"

#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"

namespace furrow {

MeshFilter* MeshRenderer::Filter() const {
  // Components are only ever appended, and freed at the end of a frame: the count and the
  // last one together tell whether the object's components changed since the last look.
  const auto& components = sceneObject().components();
  const uint64_t last = components.empty() ? 0 : components.back()->serial() + 1;
  MeshFilter* f = filter_.get();
  if (f && f->IsBeingDestroyed()) f = nullptr;
  if (!f && (components.size() != filter_key_size_ || last != filter_key_last_ || filter_)) {
    f = sceneObject().GetComponent<MeshFilter>();
    filter_ = f;
    filter_key_size_ = components.size();
    filter_key_last_ = last;
  }
  return f;
}

Mesh* MeshRenderer::mesh() const {
  MeshFilter* filter = Filter();
  return filter ? filter->mesh.get() : nullptr;
}

const std::shared_ptr<Mesh>& MeshRenderer::sharedMesh() const {
  static const std::shared_ptr<Mesh> none;
  MeshFilter* filter = Filter();
  return filter ? filter->mesh : none;
}

BoundingBox MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m || m->vertices.empty()) return {};
  if (m != bounds_mesh_ || m->geometryVersion != bounds_version_) {
    local_bounds_ = {};
    for (const Vector3& v : m->vertices) local_bounds_.Encapsulate(v);
    bounds_mesh_ = m;
    bounds_version_ = m->geometryVersion;
    world_bounds_valid_ = false;
  }
  const unsigned pose = transform().worldVersion();
  if (!world_bounds_valid_ || pose != world_bounds_pose_) {
    world_bounds_ = TransformBox(local_bounds_, localToWorld());
    world_bounds_pose_ = pose;
    world_bounds_valid_ = true;
  }
  return world_bounds_;
}

namespace {
const MaterialPtr& FallbackMaterial() {
  static const MaterialPtr fallback = BuiltinMaterial("Default");
  return fallback;
}
}  // namespace

MaterialPtr MeshRenderer::drawMaterial() const { return material ? material : FallbackMaterial(); }

const Material& MeshRenderer::drawMaterialRef() const { return material ? *material : *FallbackMaterial(); }

void MeshRenderer::Declare(Declaration<MeshRenderer>& d) { d.Inherit<Renderer>(); }

}  // namespace furrow
