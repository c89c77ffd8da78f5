#pragma once
// Draws the mesh of its object's MeshFilter with its material. Vertex colours changed on the
// mesh (with Mesh::MarkColorsChanged) show in the next frame without rebuilding the mesh.
//
// What the quality levels may trade (Display's QualityLevel):
//   "castShadows": true       drawn into the sun's shadow map where a level has one
//   "detail": true            a prop a level may leave out: each level draws its share of them
//   "impostorDistance": 150   beyond 150 m (times the level's scale) drawn as one quad turned
//                             toward the camera, the size of its box, in its own colours
#include "platform/geometry/mesh.h"
#include "platform/render/renderer.h"
#include "platform/scene/handle.h"

namespace furrow {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}

  bool castShadows = false;
  bool detail = false;
  float impostorDistance = 0;  // 0: always drawn as its mesh

  // The mesh drawn: the MeshFilter's on the same object, or nullptr.
  Mesh* mesh() const;
  const std::shared_ptr<Mesh>& sharedMesh() const;
  BoundingBox worldBounds() const override;
  // The mesh's own box, in its object's coordinates (empty without a mesh).
  BoundingBox localBounds() const;
  MaterialPtr drawMaterial() const override;
  // The material drawn with, without a reference count (the draw loop's view).
  const Material& drawMaterialRef() const;
  // Where this renderer falls among the detail props, 0..1: a level draws those below its
  // share. It depends only on where the object stands on the ground, so it never flickers, and
  // the parts of one prop stacked on one spot (a trunk and its crown) go together.
  float detailRank() const;
  // The colour of its far quad: the material's colour times the mesh's average paint (for a
  // mesh whose vertex colours are drawn).
  Color impostorColor() const;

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
  mutable bool rank_valid_ = false;
  mutable unsigned rank_pose_ = 0;
  mutable float rank_ = 0;
  mutable const Mesh* paint_mesh_ = nullptr;
  mutable unsigned paint_version_ = 0;
  mutable Color paint_ = Color::White();
};

}  // namespace furrow
