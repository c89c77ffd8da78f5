#include "platform/geometry/mesh.h"

#include "platform/geometry/mesh_shapes.h"
#include "platform/scene/declaration.h"

namespace furrow {

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{});
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
               c = static_cast<size_t>(triangles[t + 2]);
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise winding seen from the front in a left-handed frame: (b-a) x (c-a) faces out.
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
  MarkGeometryChanged();
}

void MeshFilter::Awake() {
  if (mesh || shape.empty()) return;
  if (shape == "box") mesh = shapes::Box(size);
  else if (shape == "plane")
    mesh = shapes::Plane(size.x, size.z, segments, segmentsZ > 0 ? segmentsZ : segments, unsharedVertices);
  else if (shape == "sphere") mesh = shapes::Sphere(size.x);
  else if (shape == "cylinder") mesh = shapes::Cylinder(size.x, size.y);
  else if (shape == "quad") mesh = shapes::Quad(size.x, size.y);
}

void MeshFilter::Declare(Declaration<MeshFilter>& d) {
  d.Field("shape", &MeshFilter::shape)
      .Field("size", &MeshFilter::size)
      .Field("segments", &MeshFilter::segments, Within(1, shapes::kMaxPlaneSegments))
      .Field("segmentsZ", &MeshFilter::segmentsZ, Within(0, shapes::kMaxPlaneSegments))
      .Field("unsharedVertices", &MeshFilter::unsharedVertices);
}

}  // namespace furrow
