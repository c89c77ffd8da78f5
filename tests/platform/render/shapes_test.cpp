// Generated shapes: every triangle is clockwise seen from the front (its face normal, by the
// left-handed cross product, agrees with the vertex normals and, for closed shapes, points
// away from the centre), since the renderer culls the other side.
#include <gtest/gtest.h>

#include <functional>

#include "platform/geometry/mesh_shapes.h"

namespace furrow::test {
namespace {

struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  bool closed;
};

TEST(Shapes, TrianglesAreClockwiseFromTheFront) {
  const ShapeCase cases[] = {
      {"box", [] { return shapes::Box({2, 1, 3}); }, true},
      {"sphere", [] { return shapes::Sphere(2); }, true},
      {"cylinder", [] { return shapes::Cylinder(1, 2); }, true},
      {"plane", [] { return shapes::Plane(4, 4, 3); }, false},
      {"quad", [] { return shapes::Quad(1, 1); }, false},
  };
  for (const ShapeCase& c : cases) {
    const auto mesh = c.make();
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size()) << c.name;
    int bad = 0;
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
      const Vector3 a = mesh->vertices[static_cast<size_t>(mesh->triangles[t])];
      const Vector3 b = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 1])];
      const Vector3 v = mesh->vertices[static_cast<size_t>(mesh->triangles[t + 2])];
      const Vector3 face = Vector3::Cross(b - a, v - a);
      if (face.SqrLength() < 1e-12f) continue;  // the sphere's poles
      const Vector3 n = mesh->normals[static_cast<size_t>(mesh->triangles[t])];
      const Vector3 centre = (a + b + v) / 3;
      if (Vector3::Dot(face, n) <= 0 || (c.closed && Vector3::Dot(face, centre) <= 0)) ++bad;
    }
    EXPECT_EQ(bad, 0) << c.name << ": triangles wound the wrong way";
  }
}

TEST(Shapes, QuadFacesACameraLookingAlongZ) {
  const auto quad = shapes::Quad(1, 1);
  for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3::Back());
}

}  // namespace
}  // namespace furrow::test
