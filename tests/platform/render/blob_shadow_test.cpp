// Blob shadows: where each lies (on the ground below, however the machine stands, past its own
// colliders; fading as it rises), and that the renderer darkens the ground there in one call.
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen_scene.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "support/gl_required.h"

namespace furrow::test {
namespace {

// A machine: a body with its box collider from its origin up, and its blob at its feet.
BlobShadow& AddMachine(World& world, Vector3 position, Vector3 euler) {
  SceneObject& m = world.CreateObject("Machine");
  m.transform().SetPositionAndRotation(position, Quaternion::Euler(euler.x, euler.y, euler.z));
  m.AddComponent<RigidBody>().isKinematic = true;
  BoxCollider& box = m.AddComponent<BoxCollider>();
  box.center = {0, 0.7f, 0};
  box.size = {2, 1.4f, 4};
  BlobShadow& blob = m.AddComponent<BlobShadow>();
  blob.size = {2, 4};
  blob.opacity = 0.6f;
  blob.fadeHeight = 3;
  return blob;
}

// A wide slab whose top passes through the origin, turned by `euler`.
void AddGround(World& world, Vector3 euler) {
  SceneObject& g = world.CreateObject("Ground");
  g.transform().SetRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
  BoxCollider& slab = g.AddComponent<BoxCollider>();
  slab.center = {0, -1, 0};
  slab.size = {200, 2, 200};
}

float DistanceToPlane(Vector3 p, Vector3 normal) { return Vector3::Dot(p, normal); }

TEST(BlobShadows, LieOnTheGroundBelowHoweverTheMachineStands) {
  struct Case {
    const char* name;
    Vector3 ground;   // the ground's turn
    Vector3 at;       // the machine's place and turn
    Vector3 euler;
    float opacity;    // expected, of 0.6
    float grow;       // expected size over the blob's own
  } cases[] = {
      {"standing", {0, 0, 0}, {5, 0, 3}, {0, 30, 0}, 0.6f, 1},
      {"lifted 1.5 m", {0, 0, 0}, {5, 1.5f, 3}, {0, 30, 0}, 0.3f, 1.175f},
      {"tilted on two wheels", {0, 0, 0}, {-4, 0.6f, 2}, {10, 80, 25}, -1, -1},
      {"on a slope", {0, 0, 12}, {6, 0, -2}, {0, 120, 0}, -1, -1},
      {"risen out of reach", {0, 0, 0}, {0, 3.5f, 0}, {0, 0, 0}, 0, -1},
  };
  for (const Case& c : cases) {
    World world;
    PhysicsWorld physics(world);
    AddGround(world, c.ground);
    BlobShadow& blob = AddMachine(world, c.at, c.euler);
    const BlobPlacement& p = blob.placement();
    if (c.opacity == 0) {
      EXPECT_FALSE(p.shown) << c.name;
      continue;
    }
    ASSERT_TRUE(p.shown) << c.name;
    const Vector3 up = Quaternion::Euler(c.ground.x, c.ground.y, c.ground.z) * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(p.normal, up), 1, 1e-3f) << c.name;
    for (const Vector3& corner : p.corners)
      EXPECT_NEAR(DistanceToPlane(corner, up), 0.03f, 0.005f) << c.name << ": every corner just above the ground";
    // Its middle straight below the machine's (on level ground), and its long side along
    // the machine's heading laid on the ground.
    const Vector3 middle = (p.corners[0] + p.corners[2]) * 0.5f;
    if (c.ground.z == 0) {
      EXPECT_NEAR(middle.x, c.at.x, 1e-3f) << c.name;
      EXPECT_NEAR(middle.z, c.at.z, 1e-3f) << c.name;
    }
    const Vector3 along = (p.corners[3] - p.corners[0]).Normalized();
    const Vector3 heading = Vector3::ProjectOnPlane(blob.transform().forward(), up).Normalized();
    EXPECT_NEAR(Vector3::Dot(along, heading), 1, 1e-3f) << c.name;
    if (c.opacity > 0) {
      EXPECT_NEAR(p.opacity, c.opacity, 0.01f) << c.name;
      EXPECT_NEAR(Vector3::Distance(p.corners[0], p.corners[1]), 2 * c.grow, 0.01f) << c.name;
      EXPECT_NEAR(Vector3::Distance(p.corners[0], p.corners[3]), 4 * c.grow, 0.01f) << c.name;
    }
  }
}

TEST(BlobShadows, FollowTheMachineAndTakeTheFlatGroundWithoutPhysics) {
  World world;  // no physics: the ground is the plane y = 0
  SceneObject& m = world.CreateObject("Implement");
  m.transform().SetPosition({2, 0.9f, 1});
  BlobShadow& blob = m.AddComponent<BlobShadow>();
  blob.center = {0, 0, -3};
  ASSERT_TRUE(blob.placement().shown);
  const Vector3 middle = (blob.placement().corners[0] + blob.placement().corners[2]) * 0.5f;
  EXPECT_NEAR(middle.y, 0.03f, 1e-4f);
  EXPECT_NEAR(middle.z, -2, 1e-4f);
  EXPECT_NEAR(blob.placement().opacity, blob.opacity * (1 - 0.9f / 3), 1e-3f);
  m.transform().SetPosition({2, 0.1f, 11});  // lowered to work and moved on
  EXPECT_NEAR(((blob.placement().corners[0] + blob.placement().corners[2]) * 0.5f).z, 8, 1e-4f);
  EXPECT_GT(blob.placement().opacity, 0.55f);
  EXPECT_FALSE(blob.worldBounds().empty());
}

// Seen from above: the ground under a blob is darker in its middle than at its edge, and the
// view's blobs take one draw between them.
TEST(BlobShadows, DarkenTheGroundInOneDraw) {
  constexpr int kW = 160, kH = 120;
  OffscreenScene scene;
  std::string error;
  FURROW_REQUIRE_GL(scene.Open(kW, kH, error), error);
  World& world = scene.world;
  SceneObject& cam = world.CreateObject("Camera");
  cam.transform().SetPosition({0, 20, 0});
  cam.transform().SetEulerAngles({90, 0, 0});
  Camera& camera = cam.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  SceneObject& ground = world.CreateObject("Ground");
  ground.AddComponent<MeshFilter>().mesh = shapes::Plane(60, 60, 1);
  auto white = std::make_shared<Material>();
  white->shader = ShaderKind::Unlit;
  ground.AddComponent<MeshRenderer>().material = white;
  for (float x : {-5.0f, 5.0f}) {
    SceneObject& m = world.CreateObject("Implement");
    m.transform().SetPosition({x, 0.2f, 0});
    m.AddComponent<BlobShadow>().size = {3, 5};
  }
  const FrameStats stats = scene.Render();
  const std::vector<uint8_t> px = scene.Pixels();
  ASSERT_FALSE(px.empty());
  auto red = [&](Vector3 p) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    return px[(static_cast<size_t>(s.y) * kW + static_cast<size_t>(s.x)) * 4];
  };
  EXPECT_EQ(stats.blobShadows, 2);
  EXPECT_EQ(stats.draws, 2) << "the ground, and both blobs together";
  EXPECT_LT(red({5, 0, 0}), 255 * 0.5f) << "the middle of a blob";
  EXPECT_GT(red({5, 0, 2.2f}), red({5, 0, 0}) + 60) << "its end fades out";
  EXPECT_EQ(red({0, 0, 8}), 255) << "the ground beside it";
}

}  // namespace
}  // namespace furrow::test
