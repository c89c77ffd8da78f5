// The places' and the landscape's models: every template of the map's buildings, yards, animals,
// trees and props builds from the model kit within its triangle budget (the whole view has about
// 60k triangles on a software GPU, machines included), and what stands on the ground is what a
// machine hits: below a cab's height, the model and its colliders agree across and along, the
// colliders stand on the ground and never above what shows. Scenery (animals, fences and gates,
// roads, the pond, the trees beyond the walls) has no colliders at all.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geometry/mesh.h"
#include "platform/geometry/model_kit.h"
#include "platform/physics/collider.h"
#include "platform/render/bounding_box.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "support/shipped_map_test.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// How high a machine's body reaches: what shows below it must be solid.
constexpr float kReach = 2.5f;
constexpr float kTolerance = 0.35f;

struct Prop {
  const char* name;
  int budget;         // triangles of every mesh
  const char* solid;  // the child whose meshes are solid ("" the whole model), or nullptr: scenery
};

// Budgets a little above what the models are, so growth is a decision, not an accident.
const Prop kProps[] = {
    {"House", 700, ""},          {"Barn", 1000, ""},        {"Shed", 500, ""},         {"Silo", 800, ""},
    {"WeighOffice", 110, ""},    {"FuelStation", 800, ""},  {"Stable", 600, ""},       {"Coop", 200, ""},
    {"Trough", 80, ""},          {"HayBale", 50, ""},       {"LogStack", 280, ""},     {"Sawmill", 320, ""},
    {"Hedge", 24, ""},           {"Rock", 30, ""},          {"Sign", 130, ""},         {"StreetLamp", 60, "Post"},
    {"PowerPole", 100, "Pole"},  {"PineTree", 40, "Trunk"}, {"Tree", 45, "Trunk"},     {"EdgePine", 40, nullptr},
    {"Cow", 260, nullptr},       {"Sheep", 170, nullptr},   {"Chicken", 130, nullptr}, {"FenceSection", 24, nullptr},
    {"FarmGate", 180, nullptr},  {"RoadTile", 10, nullptr}, {"RoadMark", 2, nullptr},  {"Pond", 520, nullptr},
};

BoundingBox Grow(BoundingBox box, Vector3 p) {
  box.Encapsulate(p);
  return box;
}

// What shows of `root` below a machine's reach: the corners of its meshes under kReach, leaving
// out flat ground (a yard, a pit, a road's surface: driven over, not into).
BoundingBox Footprint(const SceneObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers);
  BoundingBox box;
  for (const MeshRenderer* r : renderers) {
    const BoundingBox b = r->worldBounds();
    if (b.empty() || b.max.y - b.min.y < 0.25f) continue;
    const Transform& t = r->transform();
    for (Vector3 v : r->mesh()->vertices) {
      const Vector3 p = t.TransformPoint(v);
      if (p.y <= kReach) box = Grow(box, p);
    }
  }
  return box;
}

BoundingBox Shown(const SceneObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers);
  BoundingBox box;
  for (const MeshRenderer* r : renderers)
    if (const BoundingBox b = r->worldBounds(); !b.empty()) box = Grow(Grow(box, b.min), b.max);
  return box;
}

BoundingBox Solid(const SceneObject& root, int& count) {
  std::vector<BoxCollider*> boxes;
  root.GetComponentsInChildren<BoxCollider>(boxes);
  BoundingBox box;
  count = 0;
  for (const BoxCollider* c : boxes) {
    if (c->isTrigger) continue;
    ++count;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
      box = Grow(box, c->transform().TransformPoint(c->center + Vector3::Scale(corner, c->size)));
    }
  }
  return box;
}

class PlaceModels : public ShippedAssetsTest {};

TEST_F(PlaceModels, EveryPlaceAndPropIsBuiltFromTheKitWithinItsTriangleBudget) {
  const bool print = std::getenv("FURROW_MODEL_FIGURES") != nullptr;
  for (const Prop& p : kProps) {
    SCOPED_TRACE(p.name);
    LogCapture log;
    SceneObject* root = world.scenes().Instantiate(p.name);
    ASSERT_NE(root, nullptr);
    std::vector<MeshFilter*> filters;
    root->GetComponentsInChildren<MeshFilter>(filters, true);
    int triangles = 0;
    for (const MeshFilter* f : filters) {
      SCOPED_TRACE(f->sceneObject().Path());
      EXPECT_FALSE(f->parts.empty()) << "a plain shape, not a kit model";
      ASSERT_NE(f->mesh, nullptr);
      EXPECT_GT(f->mesh->triangleCount(), 0);
      triangles += f->mesh->triangleCount();
    }
    if (print) std::printf("%-12s %5d triangles in %zu meshes\n", p.name, triangles, filters.size());
    EXPECT_LE(triangles, p.budget);
    EXPECT_EQ(log.text(), "");
    world.Destroy(*root);
    world.RunFrame(0.0001f);
  }
}

TEST_F(PlaceModels, WhatStandsOnTheGroundIsWhatAMachineHits) {
  for (const Prop& p : kProps) {
    SCOPED_TRACE(p.name);
    SceneObject* root = world.scenes().Instantiate(p.name);
    ASSERT_NE(root, nullptr);
    int colliders = 0;
    const BoundingBox hit = Solid(*root, colliders);
    // A level may leave a detail prop undrawn, and it would still stop a tractor.
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren<MeshRenderer>(renderers);
    for (const MeshRenderer* r : renderers) {
      if (r->detail) {
        EXPECT_EQ(colliders, 0) << r->sceneObject().name << " is detail but the model collides";
      }
    }
    if (!p.solid) {
      EXPECT_EQ(colliders, 0) << "scenery that something would hit";
    } else {
      const Transform* part = *p.solid ? root->transform().Find(p.solid) : &root->transform();
      ASSERT_NE(part, nullptr) << p.solid;
      const BoundingBox seen = Footprint(part->sceneObject()), shown = Shown(part->sceneObject());
      ASSERT_GT(colliders, 0);
      ASSERT_FALSE(seen.empty());
      for (int axis : {0, 2}) {
        SCOPED_TRACE(axis == 0 ? "across" : "along");
        EXPECT_NEAR(seen.min[axis], hit.min[axis], kTolerance);
        EXPECT_NEAR(seen.max[axis], hit.max[axis], kTolerance);
      }
      EXPECT_NEAR(hit.min.y, 0, kTolerance) << "standing on the ground";
      EXPECT_GE(hit.max.y, std::min(shown.max.y, kReach) - kTolerance) << "a machine would drive through its lower part";
      EXPECT_LE(hit.max.y, shown.max.y + kTolerance) << "solid air above it";
    }
    world.Destroy(*root);
    world.RunFrame(0.0001f);
  }
}

}  // namespace
}  // namespace furrow::test
