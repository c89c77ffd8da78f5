#pragma once
// Collects flat-shaded faces into one mesh: every face has its own corners with its normal
// (shared only by the triangles of that face), so a low-poly model keeps its crisp facets. Shapes are written in a part's
// own frame (SetFrame) and land in the mesh's frame; each face is given with a direction that
// points out of the solid, and is turned to face that way, so no builder has to get its
// winding right by hand (a mirrored part turns all its faces round).
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/geometry/mesh.h"
#include "platform/math/quaternion.h"

namespace furrow {

// A box in the mesh's frame (centre, rotation, half extents): what a part occupies, for the
// ambient occlusion bake.
struct OrientedBox {
  Vector3 centre;
  Quaternion rotation = Quaternion::Identity();
  Vector3 half;
  bool Contains(Vector3 p) const;
};

class MeshBuilder {
 public:
  // Where the following shapes sit: part point p lands at position + rotation * p; with
  // `mirror_x`, at the mirror image of that across the mesh's x = 0 plane.
  void SetFrame(Vector3 position, Quaternion rotation, bool mirror_x = false);
  // Turns what follows by `turn` within the part's frame (a wheel's lathe onto its axle),
  // until EndTurn.
  void BeginTurn(Quaternion turn);
  void EndTurn();
  void SetColor(Color color) { color_ = color; }
  // Starts a new part: the faces from here on belong to it until the next call.
  void BeginPart() { ++part_; }
  // A planar polygon (its corners in order, either way round) whose front faces `outward`,
  // both in the part's frame; fanned from its first corner, so it must be convex.
  void Face(std::span<const Vector3> corners, Vector3 outward);
  void Face(std::initializer_list<Vector3> corners, Vector3 outward) {
    Face(std::span<const Vector3>(corners.begin(), corners.size()), outward);
  }
  // One triangle, turned to face `outward`.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) { Face({a, b, c}, outward); }
  // The same with a colour of its own at each corner (ground whose colours blend softly across
  // its flat facets), in place of the builder's colour.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, const std::array<Color, 3>& colors);
  // What the current part occupies, in its frame: a box of half extents `half` about `centre`,
  // turned by `rotation`.
  void Occupies(Vector3 centre, Vector3 half, Quaternion rotation = Quaternion::Identity());

  int triangleCount() const { return static_cast<int>(mesh_.triangles.size() / 3); }
  // The mesh so far (its colours not yet darkened by occlusion).
  const Mesh& mesh() const { return mesh_; }
  // For each vertex, the part it belongs to.
  const std::vector<int>& vertexParts() const { return vertex_parts_; }
  // For each occupying box, the part it belongs to.
  const std::vector<OrientedBox>& occluders() const { return occluders_; }
  const std::vector<int>& occluderParts() const { return occluder_parts_; }
  // Hands over the mesh and starts empty again.
  std::shared_ptr<Mesh> Finish();

 private:
  void AddFace(std::span<const Vector3> corners, Vector3 outward, std::span<const Color> colors);
  Vector3 ToMesh(Vector3 p) const;
  Vector3 DirectionToMesh(Vector3 d) const;
  Mesh mesh_;
  std::vector<int> vertex_parts_;
  std::vector<OrientedBox> occluders_;
  std::vector<int> occluder_parts_;
  Vector3 position_;
  Quaternion rotation_ = Quaternion::Identity();
  Quaternion turn_ = Quaternion::Identity();
  bool mirror_ = false;
  Color color_ = Color::White();
  int part_ = 0;
};

}  // namespace furrow
