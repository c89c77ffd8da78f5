// The machines' models: every machine and implement template builds from the model kit within
// its triangle budget (the whole view has about 50k triangles on a software GPU), what a player
// sees matches what they hit, the moving parts move behind the "active" parameter as the game
// sets it, the trailer shows its load as its value says, and each machine's blob shadow lies on
// the ground under it, the size of what it stands on.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geometry/mesh.h"
#include "platform/geometry/model_kit.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/bounding_box.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "support/shipped_map_test.h"
#include "support/temp_dir.h"
#include "vehicle/trailer_controller.h"

namespace furrow::test {
namespace {

class MachineModels : public ShippedAssetsTest {
 protected:
  SceneObject& Build(const char* name) {
    SceneObject* o = world.scenes().Instantiate(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

BoundingBox Union(BoundingBox a, const BoundingBox& b) {
  if (b.empty()) return a;
  a.Encapsulate(b.min);
  a.Encapsulate(b.max);
  return a;
}

// A drawbar reaches out to a trailer's hitch eye and must not collide: a trailer hitched to it
// would push against it.
bool IsTowingGear(const SceneObject& o) { return o.name == "Towing Hitch" || o.name == "Drawbar"; }

// What shows of a machine: its active meshes, its towing gear aside.
BoundingBox VisibleBounds(const SceneObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers);
  BoundingBox box;
  for (const MeshRenderer* r : renderers)
    if (!IsTowingGear(r->sceneObject())) box = Union(box, r->worldBounds());
  return box;
}

// What a machine collides with: its solid boxes and, for each wheel, the wheel's disc.
BoundingBox ColliderBounds(const SceneObject& root) {
  BoundingBox box;
  std::vector<BoxCollider*> boxes;
  root.GetComponentsInChildren<BoxCollider>(boxes);
  for (const BoxCollider* c : boxes) {
    if (c->isTrigger) continue;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
      box.Encapsulate(c->transform().TransformPoint(c->center + Vector3::Scale(corner, c->size)));
    }
  }
  std::vector<PhysicsWheel*> wheels;
  root.GetComponentsInChildren<PhysicsWheel>(wheels);
  for (const PhysicsWheel* w : wheels) {
    const Vector3 p = w->transform().position();
    box.Encapsulate(p + Vector3{0, w->radius, w->radius});
    box.Encapsulate(p - Vector3{0, w->radius, w->radius});
  }
  return box;
}

struct Machine {
  const char* name;
  int budget;        // triangles of every mesh, shown or not (a trailer's two loads)
  float cabAbove;    // how far a cab or tank may stand above the top collider
};

// Budgets a little above what the models are, so growth is a decision, not an accident.
const Machine kMachines[] = {
    {"Tractor", 5000, 0.35f}, {"Combine", 5000, 1.5f},   {"Car", 1800, 0.6f},     {"Plow", 1200, 0.35f},
    {"Seeder", 2400, 0.35f},  {"WheatHead", 1200, 0.35f}, {"CornHead", 800, 0.35f}, {"Trailer", 3500, 0.35f},
    {"Pickup", 2200, 0.75f},
};

TEST_F(MachineModels, EveryMachineIsBuiltFromTheKitWithinItsTriangleBudget) {
  const bool print = std::getenv("FURROW_MODEL_FIGURES") != nullptr;
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.name);
    LogCapture log;
    SceneObject& root = Build(m.name);
    std::vector<MeshFilter*> filters;
    root.GetComponentsInChildren<MeshFilter>(filters, true);
    int triangles = 0;
    for (const MeshFilter* f : filters) {
      SCOPED_TRACE(f->sceneObject().Path());
      EXPECT_FALSE(f->parts.empty()) << "a plain shape, not a kit model";
      // A load not shown yet (the trailer's logs) builds its mesh when it first shows.
      const int count = f->mesh ? f->mesh->triangleCount() : BuildKitMesh(f->parts, f->occlusion)->triangleCount();
      EXPECT_GT(count, 0);
      triangles += count;
    }
    if (print) std::printf("%-10s %5d triangles in %zu meshes\n", m.name, triangles, filters.size());
    EXPECT_LE(triangles, m.budget);
    EXPECT_EQ(log.text(), "");
  }
}

TEST_F(MachineModels, WhatAPlayerSeesIsWhatTheyHit) {
  // Across and along, and underneath, the model and its colliders agree; on top a collider
  // never stands above what shows, and only a cab or a tank stands above the colliders.
  constexpr float kTolerance = 0.35f;
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.name);
    SceneObject& root = Build(m.name);
    const BoundingBox seen = VisibleBounds(root), hit = ColliderBounds(root);
    ASSERT_FALSE(seen.empty());
    ASSERT_FALSE(hit.empty());
    for (int axis : {0, 2}) {
      SCOPED_TRACE(axis == 0 ? "across" : "along");
      EXPECT_NEAR(seen.min[axis], hit.min[axis], kTolerance);
      EXPECT_NEAR(seen.max[axis], hit.max[axis], kTolerance);
    }
    EXPECT_NEAR(seen.min.y, hit.min.y, kTolerance);
    EXPECT_GE(seen.max.y, hit.max.y - kTolerance);
    EXPECT_LE(seen.max.y, hit.max.y + m.cabAbove);
    world.Destroy(root);
    world.RunFrame(0.0001f);
  }
}

TEST_F(MachineModels, EachMachinesBlobShadowLiesUnderItTheSizeOfItsFootprint) {
  SceneObject& ground = world.CreateObject("Ground");
  BoxCollider& slab = ground.AddComponent<BoxCollider>();
  slab.center = {0, -1, 0};
  slab.size = {100, 2, 100};
  std::vector<const char*> names;
  for (const Machine& m : kMachines) names.push_back(m.name);
  for (const char* car : {"AISedan", "AIVan", "AIHatch"}) names.push_back(car);
  constexpr float kMargin = 1.1f;  // how far a blob may reach past the footprint, each way
  for (const char* name : names) {
    SCOPED_TRACE(name);
    SceneObject& root = Build(name);
    // Standing with its lowest wheel or collider on the ground, turned a little.
    const float lowest = ColliderBounds(root).min.y;
    root.transform().SetPositionAndRotation({3, -lowest, 2}, Quaternion::Euler(0, 20, 0));
    std::vector<BlobShadow*> blobs;
    root.GetComponentsInChildren<BlobShadow>(blobs);
    ASSERT_EQ(blobs.size(), 1u);
    const BlobShadow& blob = *blobs.front();
    const BlobPlacement& p = blob.placement();
    ASSERT_TRUE(p.shown);
    EXPECT_GT(p.opacity, 0.9f * blob.opacity) << "standing on the ground, at its darkest";
    for (const Vector3& corner : p.corners) EXPECT_NEAR(corner.y, 0.03f, 0.005f);
    // In the machine's own frame the blob covers its footprint and reaches little past it.
    const BoundingBox hit = ColliderBounds(root);
    root.transform().SetPositionAndRotation({}, Quaternion());
    const BoundingBox footprint = ColliderBounds(root);
    BoundingBox shade;
    for (const Vector3& corner : blob.placement().corners) shade.Encapsulate(corner);
    for (int axis : {0, 2}) {
      SCOPED_TRACE(axis == 0 ? "across" : "along");
      EXPECT_LE(shade.min[axis], footprint.min[axis] + 0.2f);
      EXPECT_GE(shade.max[axis], footprint.max[axis] - 0.2f);
      EXPECT_GE(shade.min[axis], footprint.min[axis] - kMargin);
      EXPECT_LE(shade.max[axis], footprint.max[axis] + kMargin);
    }
    EXPECT_FALSE(hit.empty());
    world.Destroy(root);
    world.RunFrame(0.0001f);
  }
}

Transform& Part(SceneObject& root, const char* path) {
  Transform* t = root.transform().Find(path);
  if (!t) ADD_FAILURE() << "no " << path;
  return t ? *t : root.transform();
}

// Lets the animations run for `seconds` with the machine's "active" set as the game sets it.
void Work(World& world, SceneObject& root, bool active, float seconds) {
  root.GetComponent<Animator>()->SetBool("active", active);
  for (float t = 0; t < seconds; t += 0.05f) world.RunFrame(0.05f);
}

TEST_F(MachineModels, TheCombinesAugerSwingsOutOverTheUnloadingSpotWhileItUnloads) {
  SceneObject& combine = Build("Combine");
  combine.GetComponent<RigidBody>()->isKinematic = true;
  world.RunFrame(0.02f);
  Transform& spout = Part(combine, "Auger/Grain Stream");
  // Folded along the tank, the spout is over the combine itself.
  EXPECT_GT(spout.position().x, -1.7f);
  Work(world, combine, true, 3);
  const Vector3 out = combine.transform().InverseTransformPoint(spout.position());
  Transform& place = Part(combine, "TrailerPlace");
  const Vector3 spot = combine.transform().InverseTransformPoint(place.position());
  // Swung out, the grain falls into the middle of the unloading spot, where the trailer stands.
  EXPECT_NEAR(out.x, spot.x, 0.6f);
  EXPECT_NEAR(out.z, spot.z, 0.6f);
  EXPECT_NEAR(spout.localScale().y, 1, 1e-3f);
  Work(world, combine, false, 3);
  EXPECT_GT(combine.transform().InverseTransformPoint(spout.position()).x, -1.7f);
}

TEST_F(MachineModels, ImplementsLowerTheirWorkingPartsAndTurnTheirReelAndDiscsWhileWorking) {
  struct Moving {
    const char* implement;
    const char* part;
    float lowers;   // at least this far down while working
    bool turns;     // and turns about its axle
  };
  const Moving cases[] = {
      {"Plow", "Model/Shares/Bottoms", 1.0f, false},
      {"Seeder", "Model/Disc Row/Disc 3", 0.9f, true},
      {"WheatHead", "Model/Reel", 0.9f, true},
      {"CornHead", "Model/Frame", 0.8f, false},
  };
  for (const Moving& c : cases) {
    SCOPED_TRACE(c.implement);
    SceneObject& root = Build(c.implement);
    root.GetComponent<RigidBody>()->isKinematic = true;
    Transform& part = Part(root, c.part);
    const Vector3 rest = part.position();
    Work(world, root, true, 2);
    EXPECT_LT(part.position().y, rest.y - c.lowers);
    const Quaternion before = part.rotation();
    world.RunFrame(0.05f);
    EXPECT_EQ(Quaternion::Angle(part.rotation(), before) > 1, c.turns);
    Work(world, root, false, 3);
    EXPECT_NEAR(part.position().y, rest.y, 1e-3f);
    world.Destroy(root);
  }
}

TEST_F(MachineModels, TheTrailersLoadShowsAsItsValueSays) {
  SceneObject& trailer = Build("Trailer");
  trailer.GetComponent<RigidBody>()->isKinematic = true;
  TrailerController& gear = *trailer.GetComponent<TrailerController>();
  const MeshRenderer& heap = *Part(trailer, "Tipper/Harvest/Heap").sceneObject().GetComponent<MeshRenderer>();
  const MeshRenderer& bed = *Part(trailer, "Tipper/Body").sceneObject().GetComponent<MeshRenderer>();
  SceneObject& logs = Part(trailer, "Tipper/Woods").sceneObject();
  const float floor = heap.worldBounds().min.y;
  float last = -1;
  for (int load : {0, 25, 50, 100}) {
    SCOPED_TRACE(load);
    gear.HarvestStatus = load;
    world.RunFrame(0.02f);
    ASSERT_TRUE(heap.sceneObject().activeInHierarchy());
    EXPECT_FALSE(logs.activeInHierarchy());
    const BoundingBox b = heap.worldBounds();
    const float height = b.max.y - floor;
    EXPECT_NEAR(height, 0.8f * static_cast<float>(load) / 100, 0.01f);
    EXPECT_GT(height, last);
    last = height;
    // A full heap stays inside the sides and the front and tail boards.
    EXPECT_LE(b.max.y, bed.worldBounds().max.y);
    EXPECT_GE(b.min.x, bed.worldBounds().min.x + 0.05f);
    EXPECT_LE(b.max.x, bed.worldBounds().max.x - 0.05f);
  }
  gear.haveWoods = true;
  gear.HarvestStatus = 100;
  world.RunFrame(0.02f);
  EXPECT_TRUE(logs.activeInHierarchy());
  EXPECT_FALSE(heap.sceneObject().activeInHierarchy());
  const BoundingBox stack = VisibleBounds(logs);
  EXPECT_LE(stack.max.x, bed.worldBounds().max.x);
  EXPECT_GE(stack.min.x, bed.worldBounds().min.x);
}

}  // namespace
}  // namespace furrow::test
