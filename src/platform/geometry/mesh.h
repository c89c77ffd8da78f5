#pragma once
// Triangle meshes shared by rendering and physics: a mesh collider uses the same vertices and
// triangles the renderer draws. Vertex colours can change every frame (worked ground is
// painted triangle by triangle); `colorsVersion` tells the renderer to re-upload only them.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {
struct KitPart;
}

namespace furrow {

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // one per vertex, or empty (flat normals are computed)
  std::vector<Vector2> uv;        // one per vertex, or empty
  std::vector<Color> colors;      // one per vertex, or empty (white)
  std::vector<int> triangles;     // three vertex indices per triangle, clockwise seen from the front

  // The colours are the surface's own paint (a kit model's palette and baked shading): they
  // are multiplied into the material's colour even where the material ignores vertex colours.
  bool colorsAreAlbedo = false;

  unsigned geometryVersion = 0;   // bump after changing vertices, normals, uv or triangles
  unsigned colorsVersion = 0;     // bump after changing colors

  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  void RecalculateNormals();
  void MarkGeometryChanged() { ++geometryVersion; }
  void MarkColorsChanged() { ++colorsVersion; }
};

// Holds the mesh of its object (for the renderer and a mesh collider on the same object).
class MeshFilter final : public Component {
 public:
  MeshFilter();
  ~MeshFilter() override;
  std::shared_ptr<Mesh> mesh;
  // A generated shape, set by scene data: "box", "plane", "sphere", "cylinder", "quad" or "".
  std::string shape;
  // Size of the generated shape (box: edge lengths; plane: x and z extent; sphere: diameter).
  Vector3 size = Vector3::One();
  // Grid cells of a "plane" along x, and along z too unless `segmentsZ` is set; 1..1024.
  int segments = 1;
  // Grid cells of a "plane" along z, 1..1024; 0: as many as along x.
  int segmentsZ = 0;
  // A "plane" whose triangles each have vertices of their own, so that painting one
  // triangle's vertex colours leaves its neighbours as they are (a field's worked ground).
  bool unsharedVertices = false;
  // Every filter of this world asking for the same generated shape with `sharedShape` set
  // gets the one mesh, so the renderer draws all their copies together (a crop's plants, a
  // wood's trees). Only for meshes nothing changes: a painted field keeps its own.
  bool sharedShape = false;
  // A model from the kit (model_kit.h): its parts, built into one mesh in place of `shape`.
  // Every filter of the world with the same parts shares that mesh, which nothing may change.
  std::vector<KitPart> parts;
  // Whether the kit model bakes ambient occlusion into its colours (off for lamps, which glow).
  bool occlusion = true;

  void Awake() override;
  static void Declare(Declaration<MeshFilter>& d);

 private:
  std::shared_ptr<Mesh> MakeShape() const;
};

}  // namespace furrow
