#pragma once
// Draws the mesh of its object's MeshFilter with its material. Vertex colours changed on the
// mesh (with Mesh::MarkColorsChanged) show in the next frame without rebuilding the mesh.
#include "platform/geometry/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/handle.h"

namespace furrow {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}

  // The mesh drawn: the MeshFilter's on the same object, or nullptr.
  Mesh* mesh() const;
  const std::shared_ptr<Mesh>& sharedMesh() const;
  BoundingBox worldBounds() const override;
  MaterialPtr drawMaterial() const override;
  // The material drawn with, without a reference count (the draw loop's view).
  const Material& drawMaterialRef() const;

  static void Declare(Declaration<MeshRenderer>& d);

 private:
  MeshFilter* Filter() const;
  // The object's mesh filter, looked up again only when the object's components changed.
  mutable Ref<MeshFilter> filter_;
  mutable size_t filter_key_size_ = 0;
  mutable uint64_t filter_key_last_ = 0;
  // The mesh's own box, kept until its geometry changes; the world box until it moves too.
  mutable const Mesh* bounds_mesh_ = nullptr;
  mutable unsigned bounds_version_ = 0;
  mutable BoundingBox local_bounds_;
  mutable bool world_bounds_valid_ = false;
  mutable unsigned world_bounds_pose_ = 0;
  mutable BoundingBox world_bounds_;
};

}  // namespace furrow
