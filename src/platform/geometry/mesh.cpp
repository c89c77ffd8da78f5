/*
 * Computes vertex normals from triangles and gives a MeshFilter its mesh when it wakes. A mesh
 * already set wins, then the kit parts, then the named shape. Kit models, and shapes that ask for
 * sharing, are looked up in tables kept by the world, which hold weak references and so never keep
 * a mesh alive themselves.
 */
#include "platform/geometry/mesh.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/geometry/mesh_shapes.h"
#include "platform/geometry/model_kit.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"

namespace furrow {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{});
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
               c = static_cast<size_t>(triangles[t + 2]);
    // A negative index becomes a huge size_t in the cast, so this one test skips it too.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise winding seen from the front in a left-handed frame: (b-a) x (c-a) faces out.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in a
    // shared vertex's normal.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
  MarkGeometryChanged();
}

namespace {

// The shared generated meshes of one world, by everything that shapes them. A mesh lives while
// a filter holds it; its entry then only makes the next one anew.
struct SharedShapes {
  using Key = std::tuple<std::string, float, float, float, int, int, bool>;
  std::map<Key, std::weak_ptr<Mesh>> meshes;
  std::map<std::string, std::weak_ptr<Mesh>> kit;
};

}  // namespace

// An unknown shape name gives null, and the filter is left without a mesh.
std::shared_ptr<Mesh> MeshFilter::MakeShape() const {
  if (shape == "box") return shapes::Box(size);
  if (shape == "plane")
    return shapes::Plane(size.x, size.z, segments, segmentsZ > 0 ? segmentsZ : segments, unsharedVertices);
  if (shape == "sphere") return shapes::Sphere(size.x);
  if (shape == "cylinder") return shapes::Cylinder(size.x, size.y);
  if (shape == "quad") return shapes::Quad(size.x, size.y);
  return nullptr;
}

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

void MeshFilter::Awake() {
  if (mesh) return;
  if (!parts.empty()) {
    std::weak_ptr<Mesh>& slot = world().Lasting<SharedShapes>().kit[KitKey(parts, occlusion)];
    mesh = slot.lock();
    // `mesh` takes ownership before the weak slot is set; a slot alone would expire at once.
    if (!mesh) slot = mesh = BuildKitMesh(parts, occlusion);
    return;
  }
  if (shape.empty()) return;
  if (!sharedShape) {
    mesh = MakeShape();
    return;
  }
  // The key holds every setting, even those a shape ignores: spheres that differ only in size.y do
  // not share.
  std::weak_ptr<Mesh>& slot = world().Lasting<SharedShapes>().meshes[{shape, size.x, size.y, size.z, segments,
                                                                       segmentsZ, unsharedVertices}];
  mesh = slot.lock();
  if (mesh) return;
  mesh = MakeShape();
  slot = mesh;
}

void MeshFilter::Declare(Declaration<MeshFilter>& d) {
  d.Field("shape", &MeshFilter::shape)
      .Field("size", &MeshFilter::size)
      .Field("segments", &MeshFilter::segments, Within(1, shapes::kMaxPlaneSegments))
      .Field("segmentsZ", &MeshFilter::segmentsZ, Within(0, shapes::kMaxPlaneSegments))
      .Field("unsharedVertices", &MeshFilter::unsharedVertices)
      .Field("sharedShape", &MeshFilter::sharedShape)
      .Field("parts", &MeshFilter::parts)
      .Field("occlusion", &MeshFilter::occlusion);
}

}  // namespace furrow
