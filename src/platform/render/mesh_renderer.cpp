/*
 * Works out what drawing a mesh needs from the object's MeshFilter, material and transform: its
 * boxes, material, detail rank and far colour. Each mesh lookup goes through Filter. Boxes, rank
 * and average paint are cached in mutable fields beside the version or pose they came from, and a
 * getter recomputes when that key differs. Const calls therefore write to the renderer, so calls
 * on one renderer must not overlap between threads.
 */
#include "platform/render/mesh_renderer.h"

#include <cmath>
#include <cstdint>

#include "platform/render/render_math.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"

namespace furrow {

MeshFilter* MeshRenderer::Filter() const {
  // Components are only ever appended, and freed at the end of a frame: the count and the
  // last one together tell whether the object's components changed since the last look.
  const auto& components = sceneObject().components();
  // The added 1 reserves 0 for an object without components, so a last component with serial 0
  // still gives a different key.
  const uint64_t last = components.empty() ? 0 : components.back()->serial() + 1;
  MeshFilter* f = filter_.get();
  if (f && f->IsBeingDestroyed()) f = nullptr;
  // A failed search is remembered too: while filter_ is empty and the key unchanged, no new search
  // runs.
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
  // Gives the returned reference something lasting to bind to when there is no filter.
  static const std::shared_ptr<Mesh> none;
  MeshFilter* filter = Filter();
  return filter ? filter->mesh : none;
}

BoundingBox MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m || m->vertices.empty()) return {};
  // The version alone is not enough, since two meshes may carry the same number.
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

BoundingBox MeshRenderer::localBounds() const {
  // Called also for its side effect of refreshing local_bounds_; returning early on empty keeps a
  // former mesh's box from leaking out.
  if (worldBounds().empty()) return {};
  return local_bounds_;
}

namespace {
const MaterialPtr& FallbackMaterial() {
  static const MaterialPtr fallback = BuiltinMaterial("Default");
  return fallback;
}
}  // namespace

MaterialPtr MeshRenderer::drawMaterial() const { return material ? material : FallbackMaterial(); }

const Material& MeshRenderer::drawMaterialRef() const { return material ? *material : *FallbackMaterial(); }

namespace {

// A well-mixed hash of the ground spot (a quarter-metre grid), as a fraction 0..1.
float GroundSpotRank(Vector3 p) {
  // For example 1.2 and 1.3 scale to 4.8 and 5.2, and both round to cell 5.
  const auto cell = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 4))); };
  uint32_t h = cell(p.x) * 0x9E3779B1u ^ (cell(p.z) + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is
  // 16777215/16777216, still below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

}  // namespace

float MeshRenderer::detailRank() const {
  const unsigned pose = transform().worldVersion();
  if (!rank_valid_ || pose != rank_pose_) {
    rank_ = GroundSpotRank(transform().position());
    rank_pose_ = pose;
    rank_valid_ = true;
  }
  return rank_;
}

Color MeshRenderer::impostorColor() const {
  const Material& m = drawMaterialRef();
  const Mesh* mesh_now = mesh();
  const bool painted = mesh_now && !mesh_now->colors.empty() &&
                       (m.vertexColors == VertexColorMode::Multiply ||
                        (m.vertexColors == VertexColorMode::None && mesh_now->colorsAreAlbedo));
  if (!painted) return m.color;
  if (mesh_now != paint_mesh_ || mesh_now->colorsVersion != paint_version_) {
    Color sum{0, 0, 0, 0};
    for (const Color& c : mesh_now->colors) sum = sum + c;
    // painted has ruled out an empty colour list, so the division is defined. Reds of 0.2 and 0.6
    // average to 0.4.
    paint_ = sum * (1.0f / static_cast<float>(mesh_now->colors.size()));
    paint_mesh_ = mesh_now;
    paint_version_ = mesh_now->colorsVersion;
  }
  return m.color * paint_;
}

void MeshRenderer::Declare(Declaration<MeshRenderer>& d) {
  d.Inherit<Renderer>()
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("detail", &MeshRenderer::detail)
      .Field("impostorDistance", &MeshRenderer::impostorDistance, Within(0.0f, 100000.0f));
}

}  // namespace furrow
