// Ray casts (the triangle of a mesh collider, filters, reach) and sphere overlaps (exactly the
// colliders within the radius).
#include <algorithm>

#include "physics_fixture.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/math/scalar.h"

namespace furrow::test {
namespace {

using QueryTest = PhysicsTest;

// The triangle of an n×n grid plane (see shapes::Plane) under the local point (x, z): each cell
// holds (a, b, c) above its a-c diagonal and (a, c, d) below it.
int GridTriangle(float x, float z, float size, int n) {
  const float cell = size / n;
  // Shifting by half the size puts the origin at the grid's low corner and counts in cells. The
  // point must lie on the plane, since x = size / 2 would already give column n.
  const float u = (x + size / 2) / cell, v = (z + size / 2) / cell;
  const int ix = static_cast<int>(std::floor(u)), iz = static_cast<int>(std::floor(v));
  const float fu = u - ix, fv = v - iz;
  // Cells run along x first, then z, with two triangles each. For size 8 and n = 4, the point
  // (0.8, 1.7) gives u = 2.4 and v = 2.85: cell (2, 2), fv > fu, so 2 * (2 * 4 + 2) + 0 = 20.
  return 2 * (iz * n + ix) + (fv > fu ? 0 : 1);
}

bool InsideTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  // The normal follows the winding of a, b, c, so the side tests agree for either winding.
  const Vector3 n = Vector3::Cross(b - a, c - a);
  // The small negative bound lets rounding put a point just over an edge. Only the position within
  // the plane counts here; height off the plane doesn't change the result.
  auto side = [&](Vector3 x, Vector3 y) { return Vector3::Dot(Vector3::Cross(y - x, p - x), n) >= -1e-4f; };
  return side(a, b) && side(b, c) && side(c, a);
}

// Casts rays straight down onto a grid of local points in each pose and compares the reported
// triangle with the one computed from the local coordinates, which no pose changes.
TEST_F(QueryTest, RayReportsTheTriangleItHitsOnAMeshCollider) {
  struct Case {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float scale;
  } cases[] = {
      {"level", {0, 0, 0}, {0, 0, 0}, 1},
      {"moved, turned and scaled", {3, 1, -2}, {0, 30, 0}, 2},
      {"tilted", {0, 0, 0}, {12, 0, 5}, 1},
  };
  constexpr float kSize = 8;
  constexpr int kCells = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& field = world.CreateObject("Field");
    field.transform().SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
    field.transform().SetLocalScale({c.scale, c.scale, c.scale});
    field.AddComponent<MeshFilter>().mesh = shapes::Plane(kSize, kSize, kCells);
    // The collider gets no mesh of its own and is expected to use the filter's, as the sharedMesh
    // check below confirms.
    MeshCollider& collider = field.AddComponent<MeshCollider>();
    const Mesh& mesh = *field.GetComponent<MeshFilter>()->mesh;
    int checked = 0;
    for (float x = -3.7f; x < 4; x += 0.9f)
      for (float z = -3.9f; z < 4; z += 0.7f) {
        // Points on a cell's diagonal could be either triangle's.
        const float cell = kSize / kCells;
        // Both sums are positive because every sample is above -4, so fmod gives the true fraction
        // within the cell.
        const float fu = std::fmod(x + kSize / 2, cell) / cell, fv = std::fmod(z + kSize / 2, cell) / cell;
        if (std::fabs(fu - fv) < 0.02f) continue;
        const Vector3 local{x, 0, z};
        const Vector3 world_point = field.transform().TransformPoint(local);
        RaycastHit hit;
        // Starting 5 along the field's own up and casting back along it keeps the expected
        // distance at 5 for every tilt and scale.
        ASSERT_TRUE(physics.Raycast(world_point + field.transform().up() * 5, -field.transform().up(), hit));
        EXPECT_EQ(hit.collider.get(), &collider);
        EXPECT_EQ(hit.triangleIndex, GridTriangle(x, z, kSize, kCells)) << x << ", " << z;
        // These two assert rather than expect because the index is used to read the mesh arrays
        // next.
        ASSERT_GE(hit.triangleIndex, 0);
        ASSERT_LT(hit.triangleIndex, mesh.triangleCount());
        // The point lies on the reported triangle of the shared mesh.
        const auto t = static_cast<size_t>(hit.triangleIndex) * 3;
        // Each triangle takes three consecutive entries in the index list, so triangle 20 reads
        // entries 60 to 62.
        auto vertex = [&](size_t k) {
          return field.transform().TransformPoint(mesh.vertices[static_cast<size_t>(mesh.triangles[t + k])]);
        };
        EXPECT_TRUE(InsideTriangle(hit.point, vertex(0), vertex(1), vertex(2)));
        EXPECT_NEAR(Vector3::Distance(hit.point, world_point), 0, 1e-3f);
        EXPECT_NEAR(hit.distance, 5, 1e-3f);
        // The bound allows about 2.5 degrees. In the tilted case world up would score only about
        // 0.974, so an unrotated normal fails.
        EXPECT_GT(Vector3::Dot(hit.normal, field.transform().up()), 0.999f);
        ++checked;
      }
    // Guards against a loop that skips nearly everything: of 9 * 12 = 108 samples, 6 fall on a
    // diagonal and 102 are checked.
    EXPECT_GT(checked, 50);
    EXPECT_EQ(collider.sharedMesh.get(), &mesh);  // shares the filter's mesh
    world.Destroy(field);
    // No frame runs in this test, so the flush is called by hand before the next case puts its
    // field in the same space.
    world.FlushDestroyed();
  }
}

TEST_F(QueryTest, RebuiltMeshGeometryIsWhatRaysHit) {
  SceneObject& field = world.CreateObject("Field");
  field.AddComponent<MeshFilter>().mesh = shapes::Plane(8, 8, 2);
  field.AddComponent<MeshCollider>();
  RaycastHit hit;
  // Casting before the edit makes the old geometry known to physics, so the second cast proves an
  // update and not a first build.
  ASSERT_TRUE(physics.Raycast({1, 5, 1}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-4f);
  Mesh& mesh = *field.GetComponent<MeshFilter>()->mesh;
  // The vertices change in place and the mesh object stays the same, so comparing mesh pointers
  // would not show the edit; the mark below announces it.
  for (Vector3& v : mesh.vertices) v.y += 2;
  mesh.MarkGeometryChanged();
  Run(0.02f);
  ASSERT_TRUE(physics.Raycast({1, 5, 1}, Vector3::Down(), hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-4f);
}

// The boxes over the origin have their tops at 0, 2.5 and 4.5, so a ray from y = 10 meets them
// after 10, 7.5 and 5.5.
TEST_F(QueryTest, RayFiltersAndReach) {
  SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& zone = Box("Zone", {0, 2, 0}, {4, 1, 4});
  zone.GetComponent<BoxCollider>()->isTrigger = true;
  SceneObject& hidden = Box("Hidden", {0, 4, 0}, {4, 1, 4});
  hidden.layer = layers::kIgnoreRaycast;
  // Stands with its base on the floor and clear of the boxes above the origin, so its top stays at
  // 1 and the ray travels 9.
  SceneObject& crate = Box("Crate", {6, 0.5f, 0}, {1, 1, 1}, 10);
  Run(0.02f);
  struct Case {
    const char* name;
    Vector3 origin;
    float reach;
    int mask;
    bool triggers;
    const SceneObject* expected;  // nullptr: no hit
    float distance;
  } cases[] = {
      {"default layers skip Ignore Raycast and triggers", {0, 10, 0}, PhysicsWorld::kInfinity,
       layers::kDefaultRaycastLayers, false, &floor, 10},
      {"all layers", {0, 10, 0}, PhysicsWorld::kInfinity, layers::kAll, false, &hidden, 5.5f},
      {"triggers when asked", {0, 10, 0}, PhysicsWorld::kInfinity, layers::kDefaultRaycastLayers, true, &zone, 7.5f},
      {"too short", {0, 10, 0}, 9.9f, layers::kDefaultRaycastLayers, false, nullptr, 0},
      {"just long enough", {0, 10, 0}, 10.1f, layers::kDefaultRaycastLayers, false, &floor, 10},
      {"all but layer 0", {0, 10, 0}, PhysicsWorld::kInfinity, ~layers::Mask(0), false, &hidden, 5.5f},
      {"layer 0 only", {0, 10, 0}, PhysicsWorld::kInfinity, layers::Mask(0), true, &zone, 7.5f},
      {"a body", {6, 10, 0}, PhysicsWorld::kInfinity, layers::kAll, false, &crate, 9},
      {"from inside the world's bounds outward", {0, 10, 0}, PhysicsWorld::kInfinity, layers::kAll, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name picks the direction: renaming it without "outward" would turn the ray down
    // onto the boxes.
    const Vector3 direction = std::string(c.name).find("outward") != std::string::npos ? Vector3::Up() : Vector3::Down();
    RaycastHit hit;
    // The direction is deliberately not unit length. Reach and distance must still be in world
    // units: if the factor leaked in, a reach of 9.9 would become 29.7 and find the floor.
    const bool found = physics.Raycast(c.origin, direction * 3, hit, c.reach, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(&hit.collider->sceneObject(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, -1);
    // Both sides are null for everything but the crate, the one box with a body.
    EXPECT_EQ(hit.rigidbody.get(), c.expected->GetComponent<RigidBody>());
  }
}

// No frame runs before the queries, so they must see colliders that were only just created and
// placed.
TEST_F(QueryTest, SphereOverlapFindsExactlyTheCollidersWithinItsRadius) {
  // Probe: radius 2.5 at the origin. Each "in" collider reaches to within 2.4 of the centre,
  // each "out" one stays beyond 2.6.
  SceneObject& box_in = Box("BoxIn", {2.9f, 0, 0}, {1, 1, 1});
  Box("BoxOut", {0, 0, 3.1f}, {1, 1, 1});
  SceneObject& ball_in = Ball("BallIn", {0, 2.8f, 0}, 0.5f);
  Ball("BallOut", {0, -3.1f, 0}, 0.5f);
  SceneObject& trigger_in = Box("TriggerIn", {-2.9f, 0, 0}, {1, 1, 1});
  trigger_in.GetComponent<BoxCollider>()->isTrigger = true;
  SceneObject& layer5_in = Box("Layer5In", {0, 0, -2.9f}, {1, 1, 1});
  layer5_in.layer = 5;
  SceneObject& mesh_in = world.CreateObject("MeshIn");
  mesh_in.transform().SetPosition({0, -2.4f, 0});
  mesh_in.AddComponent<MeshFilter>().mesh = shapes::Plane(1, 1, 1);
  mesh_in.AddComponent<MeshCollider>();
  SceneObject& mesh_out = world.CreateObject("MeshOut");
  mesh_out.transform().SetPosition({1.9f, 1.9f, 0});  // its nearest corner is 2.69 away
  mesh_out.transform().SetEulerAngles({0, 0, 45});
  mesh_out.AddComponent<MeshFilter>().mesh = shapes::Plane(0.2f, 4, 1);
  mesh_out.AddComponent<MeshCollider>();
  CapsuleCollider& capsule = world.CreateObject("CapsuleOut").AddComponent<CapsuleCollider>();
  capsule.transform().SetPosition({2, 2, 2});  // its axis ends at (2, 1.8, 2): 3.35 - 0.3 away
  capsule.radius = 0.3f;
  capsule.height = 1;
  // A body with one child collider inside and one outside: only the inside one is reported.
  SceneObject& body = world.CreateObject("Body");
  body.transform().SetPosition({3, 0, 3});
  RigidBody& rb = body.AddComponent<RigidBody>();
  rb.useGravity = false;
  SceneObject& part_in = world.CreateObject("PartIn", &body.transform());
  part_in.transform().SetLocalPosition({-1.2f, 0, -1.2f});  // nearest corner edge (1.3, 0, 1.3): 1.84 away
  part_in.AddComponent<BoxCollider>();
  SceneObject& part_out = world.CreateObject("PartOut", &body.transform());
  part_out.transform().SetLocalPosition({0.5f, 0, 0.5f});  // nearest (3, 0, 3): 4.24 away
  part_out.AddComponent<BoxCollider>();

  auto names = [&](int mask, bool triggers) {
    std::vector<std::string> out;
    // Names are kept in the order the query returns them. The comparisons below are ordered, so
    // they also fail on duplicates and on results that don't follow creation order.
    for (const Ref<Collider>& c : physics.SphereOverlap({0, 0, 0}, 2.5f, mask, triggers)) out.push_back(c->sceneObject().name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(layers::kAll, true), (V{"BoxIn", "BallIn", "TriggerIn", "Layer5In", "MeshIn", "PartIn"}));
  EXPECT_EQ(names(layers::kAll, false), (V{"BoxIn", "BallIn", "Layer5In", "MeshIn", "PartIn"}));
  EXPECT_EQ(names(~layers::Mask(5), true), (V{"BoxIn", "BallIn", "TriggerIn", "MeshIn", "PartIn"}));
  // Just past the nearest face of BoxIn, nothing but it.
  const std::vector<Ref<Collider>> near = physics.SphereOverlap({2.3f, 0, 0}, 0.15f);
  // BoxIn's face is at x = 2.4 and this probe reaches 2.3 + 0.15 = 2.45.
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].get(), box_in.GetComponent<Collider>());
  // The smaller probe ends at 2.35, short of the face.
  EXPECT_TRUE(physics.SphereOverlap({2.3f, 0, 0}, 0.05f).empty());
  (void)ball_in;
  (void)mesh_in;
  (void)rb;
}

}  // namespace
}  // namespace furrow::test
