/*
 * Turns collider components into Bullet shapes in two separate passes: one takes a comparable
 * snapshot of the fields that decide a shape, the other builds the shape from the component at a
 * given scale. The kind found by KindOf steers both, and their downcasts rely on it without
 * checking. Nothing is remembered between calls. The built result owns or shares everything its
 * Bullet shape points into, so it has to stay alive as long as the shape is in use.
 */
#include "platform/physics/bullet/shapes.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "platform/geometry/mesh.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"

namespace furrow::physics {

namespace {

// Below this a size counts as flat; Bullet's shapes misbehave at zero extent.
constexpr float kMinExtent = 1e-3f;
// Bullet adds a hull's margin outside its points: keep it thin so hulls stay true to size.
constexpr float kHullMargin = 0.01f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }

// Extents are made positive and at least 1 mm before halving. A 2 x 1 x 0 box at scale 1 becomes 2
// x 1 x 0.001, with half extents 1, 0.5 and 0.0005 and a margin of 0.0002; the margin reaches its
// full 0.04 once the thinnest side is 0.2.
BuiltShape BuildBox(const BoxCollider& box, Vector3 scale) {
  BuiltShape out;
  Vector3 extent = Vector3::Scale(Abs(box.size), Abs(scale));
  extent = {std::max(extent.x, kMinExtent), std::max(extent.y, kMinExtent), std::max(extent.z, kMinExtent)};
  auto shape = std::make_unique<btBoxShape>(ToBt(extent * 0.5f));
  // The default margin (4 cm, inside the box) would round the corners of small boxes.
  shape->setMargin(std::min(0.04f, 0.2f * std::min({extent.x, extent.y, extent.z})));
  out.shape = std::move(shape);
  // The centre keeps the sign of the scale, unlike the extents: a centre at x = 1 under scale -2
  // lands at x = -2, so a mirrored object has its box on the mirrored side.
  out.centerOffset = ToBt(Vector3::Scale(box.center, scale));
  // Taken after the clamp, so a flat box still has a volume above zero and gets a share of the
  // mass.
  out.volume = extent.x * extent.y * extent.z;
  return out;
}

// A Bullet sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 3,
// 2) gives 1.5.
BuiltShape BuildSphere(const SphereCollider& sphere, Vector3 scale) {
  BuiltShape out;
  const float r = std::max(std::fabs(sphere.radius) * MaxOf(Abs(scale)), kMinExtent);
  out.shape = std::make_unique<btSphereShape>(r);
  out.centerOffset = ToBt(Vector3::Scale(sphere.center, scale));
  out.volume = 4.0f / 3.0f * math::kPi * r * r * r;
  return out;
}

// The height includes both round caps, while Bullet wants only the length of the cylinder between
// them. Height 2 and radius 0.5 along y at scale (1, 2, 1) give a scaled height of 4 and a
// cylinder of 4 - 2 * 0.5 = 3. When the caps alone are taller than the height, the cylinder is 0
// and a sphere is left.
BuiltShape BuildCapsule(const CapsuleCollider& capsule, Vector3 scale) {
  BuiltShape out;
  // An out-of-range direction is pulled to the nearest axis, since it indexes the scale below.
  const int axis = std::clamp(capsule.direction, 0, 2);
  const Vector3 s = Abs(scale);
  const float along = s[axis];
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::max(std::fabs(capsule.radius) * across, kMinExtent);
  const float cylinder = std::max(0.0f, std::fabs(capsule.height) * along - 2 * r);
  // Bullet's plain capsule stands along y; the other two axes have classes of their own.
  if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  out.centerOffset = ToBt(Vector3::Scale(capsule.center, scale));
  out.volume = math::kPi * r * r * (cylinder + 4.0f / 3.0f * r);
  return out;
}

// Has to pass before Bullet sees the mesh, because the indices are used to address vertices
// without a check. Stops at the first bad triangle and ignores one or two leftover indices at the
// end of the list.
bool MeshIsValid(const Mesh& mesh, const Collider& collider) {
  const int vertex_count = static_cast<int>(mesh.vertices.size());
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    for (size_t k = 0; k < 3; ++k)
      if (mesh.triangles[i + k] < 0 || mesh.triangles[i + k] >= vertex_count) {
        log::Error("mesh collider on " + collider.sceneObject().Path() + ": triangle " +
                   std::to_string(i / 3) + " points past the mesh's vertices; collider left out");
        return false;
      }
  return true;
}

// Makes a hull or a static triangle mesh. An empty `shape` in the result is the only sign of
// failure. The centre offset stays zero in both cases, as the vertices are already relative to the
// object's origin.
BuiltShape BuildMesh(const MeshCollider& collider, Vector3 scale, bool on_body) {
  BuiltShape out;
  const std::shared_ptr<Mesh>& mesh = collider.sharedMesh;
  if (!mesh || mesh->triangleCount() == 0 || !MeshIsValid(*mesh, collider)) return out;
  out.mesh = mesh;
  if (collider.convex || on_body) {
    auto hull = std::make_unique<btConvexHullShape>();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Vector3& v : mesh->vertices) {
      const btVector3 p = ToBt(Vector3::Scale(v, scale));
      // The false puts off the bounds update, which would otherwise run over the points again for
      // each one added; recalcLocalAabb does it once after the loop.
      hull->addPoint(p, false);
      lo.setMin(p);
      hi.setMax(p);
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    const btVector3 extent = hi - lo;
    // This is the volume of the bounding box, not of the hull: a corner tetrahedron with unit
    // edges counts as 1 although it fills a sixth of that.
    out.volume = std::max(extent.x(), kMinExtent) * std::max(extent.y(), kMinExtent) *
                 std::max(extent.z(), kMinExtent);
    out.shape = std::move(hull);
    return out;
  }
  // Bullet reads the triangles straight from the shared mesh: no copy.
  static_assert(sizeof(Vector3) == 3 * sizeof(btScalar));
  auto triangles = std::make_unique<btTriangleIndexVertexArray>(
      mesh->triangleCount(), const_cast<int*>(mesh->triangles.data()), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices.data()->x),
      static_cast<int>(sizeof(Vector3)));
  // The tree keeps a plain pointer to the vertex array object, which is why `triangles` is handed
  // to the result below instead of ending with this function. The two flags ask for compressed
  // bounds and for the tree to be built now.
  auto bvh = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
  out.edges = std::make_unique<btTriangleInfoMap>();
  // Bullet also stores the map's address in the mesh shape, so the map has to live as long as the
  // shape. It is made on the unscaled mesh, before any wrapping.
  btGenerateInternalEdgeInfo(bvh.get(), out.edges.get());
  const Vector3 s = Abs(scale);
  if (std::fabs(scale.x - 1) > 1e-6f || std::fabs(scale.y - 1) > 1e-6f || std::fabs(scale.z - 1) > 1e-6f) {
    // Mirroring flips the triangles, which the ray test does not mind; negative scale is taken
    // as its size.
    out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s));
    // The scaled shape only refers to the mesh it wraps and does not own it.
    out.inner = std::move(bvh);
  } else {
    out.shape = std::move(bvh);
  }
  out.triangles = std::move(triangles);
  out.triangleMesh = true;
  return out;
}

}  // namespace

// Fields a kind does not use keep their defaults, so they never make two snapshots differ. Whether
// the collider rides a body is not part of the snapshot, so a change of carrier cannot be spotted
// by comparing these.
ShapeFields ReadShapeFields(Collider& collider, ShapeKind kind) {
  ShapeFields f;
  f.kind = kind;
  f.trigger = collider.isTrigger;
  switch (kind) {
    case ShapeKind::Box: {
      auto& box = static_cast<BoxCollider&>(collider);
      f.center = box.center;
      f.size = box.size;
      break;
    }
    case ShapeKind::Sphere: {
      auto& sphere = static_cast<SphereCollider&>(collider);
      f.center = sphere.center;
      f.radius = sphere.radius;
      break;
    }
    case ShapeKind::Capsule: {
      auto& capsule = static_cast<CapsuleCollider&>(collider);
      f.center = capsule.center;
      f.radius = capsule.radius;
      f.height = capsule.height;
      f.direction = capsule.direction;
      break;
    }
    case ShapeKind::Mesh: {
      auto& mc = static_cast<MeshCollider&>(collider);
      // The mesh found is stored in the component, so this lookup happens only while it has none;
      // a later change of the filter's mesh is not followed.
      if (!mc.sharedMesh)
        if (auto* filter = mc.sceneObject().GetComponent<MeshFilter>()) mc.sharedMesh = filter->mesh;
      f.convex = mc.convex;
      if (const Mesh* mesh = mc.sharedMesh.get()) {
        f.mesh = mesh;
        f.meshVersion = mesh->geometryVersion;
        // Resizing the arrays without marking the change would leave Bullet reading freed
        // memory: their sizes and addresses count as part of the shape.
        f.vertexData = mesh->vertices.data();
        f.indexData = mesh->triangles.data();
        f.vertexCount = mesh->vertices.size();
        f.indexCount = mesh->triangles.size();
      }
      break;
    }
  }
  return f;
}

// Whatever is not one of the three simple kinds is taken for a mesh collider. A new collider class
// needs its own test here, or the casts elsewhere would treat it as a MeshCollider.
ShapeKind KindOf(const Collider& collider) {
  if (dynamic_cast<const BoxCollider*>(&collider)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(&collider)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&collider)) return ShapeKind::Capsule;
  return ShapeKind::Mesh;
}

// `kind` must be the one KindOf gave for this collider, as the casts are unchecked. `on_body` only
// matters for meshes.
BuiltShape BuildShape(const Collider& collider, ShapeKind kind, Vector3 scale, bool on_body) {
  switch (kind) {
    case ShapeKind::Box: return BuildBox(static_cast<const BoxCollider&>(collider), scale);
    case ShapeKind::Sphere: return BuildSphere(static_cast<const SphereCollider&>(collider), scale);
    case ShapeKind::Capsule: return BuildCapsule(static_cast<const CapsuleCollider&>(collider), scale);
    case ShapeKind::Mesh: return BuildMesh(static_cast<const MeshCollider&>(collider), scale, on_body);
  }
  return {};
}

}  // namespace furrow::physics
