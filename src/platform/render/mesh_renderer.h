#pragma once
// Draws the mesh of its object's MeshFilter with its material. Vertex colours changed on the
// mesh (with Mesh::MarkColorsChanged) show in the next frame without rebuilding the mesh.
#include "platform/geometry/mesh.h"
#include "platform/render/renderer.h"

namespace furrow {

class MeshRenderer final : public Renderer {
 public:
  // The mesh drawn: the MeshFilter's on the same object, or nullptr.
  Mesh* mesh() const;
  std::shared_ptr<Mesh> sharedMesh() const;
  BoundingBox worldBounds() const override;
  MaterialPtr drawMaterial() const override;

  static void Declare(Declaration<MeshRenderer>& d);

 private:
  // The mesh's own box, kept until its geometry changes.
  mutable const Mesh* bounds_mesh_ = nullptr;
  mutable unsigned bounds_version_ = 0;
  mutable BoundingBox local_bounds_;
};

}  // namespace furrow
