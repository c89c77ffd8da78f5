// Generated shapes: every triangle is clockwise seen from the front (its face normal, by the
// left-handed cross product, agrees with the vertex normals and, for closed shapes, points
// away from the centre), since the renderer culls the other side.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <set>

#include "platform/geometry/mesh_shapes.h"
#include "platform/scene/world.h"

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
      {"plane of unshared vertices", [] { return shapes::Plane(6, 2, 3, 5, true); }, false},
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

// A plane of unshared vertices is the shared grid cut apart: the same triangles in the same
// order over the same points, each triangle t owning vertices 3t..3t+2 and no other, so a
// colour set on one triangle's vertices touches no neighbour.
TEST(Shapes, UnsharedPlaneGivesEachTriangleItsOwnVertices) {
  struct Case {
    float size_x, size_z;
    int cells_x, cells_z;
  } cases[] = {{4, 4, 1, 1}, {30, 46, 10, 23}, {8, 2, 4, 1}, {1, 9, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cells_x << " x " << c.cells_z);
    const auto shared = shapes::Plane(c.size_x, c.size_z, c.cells_x, c.cells_z);
    const auto unshared = shapes::Plane(c.size_x, c.size_z, c.cells_x, c.cells_z, true);
    ASSERT_EQ(shared->triangleCount(), 2 * c.cells_x * c.cells_z);
    ASSERT_EQ(unshared->triangleCount(), shared->triangleCount());
    EXPECT_EQ(shared->vertices.size(), static_cast<size_t>((c.cells_x + 1) * (c.cells_z + 1)));
    ASSERT_EQ(unshared->vertices.size(), unshared->triangles.size());
    EXPECT_EQ(unshared->normals.size(), unshared->vertices.size());
    EXPECT_EQ(unshared->uv.size(), unshared->vertices.size());
    std::set<int> used;
    for (size_t i = 0; i < unshared->triangles.size(); ++i) {
      EXPECT_EQ(unshared->triangles[i], static_cast<int>(i));
      used.insert(unshared->triangles[i]);
      const auto s = static_cast<size_t>(shared->triangles[i]), u = static_cast<size_t>(unshared->triangles[i]);
      EXPECT_EQ(unshared->vertices[u], shared->vertices[s]);
      EXPECT_EQ(unshared->uv[u], shared->uv[s]);
    }
    EXPECT_EQ(used.size(), unshared->triangles.size());
    // The grid spans the size given, centred on the origin.
    float min_x = 1e9f, max_x = -1e9f, min_z = 1e9f, max_z = -1e9f;
    for (const Vector3& v : unshared->vertices) {
      min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
      min_z = std::min(min_z, v.z), max_z = std::max(max_z, v.z);
    }
    EXPECT_FLOAT_EQ(min_x, -c.size_x / 2);
    EXPECT_FLOAT_EQ(max_x, c.size_x / 2);
    EXPECT_FLOAT_EQ(min_z, -c.size_z / 2);
    EXPECT_FLOAT_EQ(max_z, c.size_z / 2);
  }
}

// Scene data reaches the same shapes: cells along z of their own, and unshared vertices.
TEST(Shapes, MeshFilterBuildsTheGridTheSceneAsksFor) {
  World world;
  struct Case {
    int segments, segments_z;
    bool unshared;
    int triangles;
    size_t vertices;
  } cases[] = {{15, 0, false, 450, 256}, {10, 23, false, 460, 11 * 24}, {10, 23, true, 460, 1380}, {3, 0, true, 18, 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.segments << " x " << c.segments_z << (c.unshared ? " unshared" : ""));
    SceneObject& object = world.CreateObject("Field");
    object.SetActive(false);
    MeshFilter& filter = object.AddComponent<MeshFilter>();
    filter.shape = "plane";
    filter.size = {30, 1, 46};
    filter.segments = c.segments;
    filter.segmentsZ = c.segments_z;
    filter.unsharedVertices = c.unshared;
    object.SetActive(true);
    ASSERT_TRUE(filter.mesh);
    EXPECT_EQ(filter.mesh->triangleCount(), c.triangles);
    EXPECT_EQ(filter.mesh->vertices.size(), c.vertices);
  }
}

// Filters that ask to share get one mesh per shape in their world, so their copies draw
// together; a filter that does not ask, another shape or another world gets its own.
TEST(Shapes, FiltersThatShareAShapeShareOneMesh) {
  World world;
  auto filter = [](World& w, const char* shape, Vector3 size, bool shared) -> MeshFilter& {
    SceneObject& object = w.CreateObject("Prop");
    object.SetActive(false);
    MeshFilter& f = object.AddComponent<MeshFilter>();
    f.shape = shape;
    f.size = size;
    f.sharedShape = shared;
    object.SetActive(true);
    return f;
  };
  MeshFilter& a = filter(world, "box", {1, 2, 3}, true);
  MeshFilter& b = filter(world, "box", {1, 2, 3}, true);
  MeshFilter& own = filter(world, "box", {1, 2, 3}, false);
  MeshFilter& taller = filter(world, "box", {1, 2.5f, 3}, true);
  MeshFilter& round = filter(world, "cylinder", {1, 2, 3}, true);
  ASSERT_TRUE(a.mesh);
  EXPECT_EQ(a.mesh, b.mesh);
  EXPECT_NE(own.mesh, a.mesh);
  EXPECT_NE(taller.mesh, a.mesh);
  EXPECT_NE(round.mesh, a.mesh);
  World other;
  EXPECT_NE(filter(other, "box", {1, 2, 3}, true).mesh, a.mesh);
  // Once no filter holds it, the next one makes it anew.
  a.mesh.reset();
  b.mesh.reset();
  MeshFilter& again = filter(world, "box", {1, 2, 3}, true);
  ASSERT_TRUE(again.mesh);
  EXPECT_EQ(again.mesh.use_count(), 1);
}

}  // namespace
}  // namespace furrow::test
