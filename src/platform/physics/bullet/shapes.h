#pragma once
// Bullet shapes for our colliders. A shape is built in world scale (the object's lossy scale
// applied to its sizes) and posed relative to the collider's object.
#include <memory>

#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "platform/physics/bullet/bullet.h"

namespace furrow {
class Collider;
struct Mesh;
}  // namespace furrow

namespace furrow::physics {

enum class ShapeKind : unsigned char { Box, Sphere, Capsule, Mesh };

// A collider's shape fields; compared every step to spot changes made by game code.
struct ShapeFields {
  ShapeKind kind = ShapeKind::Box;
  Vector3 center, size;
  float radius = 0, height = 0;
  int direction = 1;
  const Mesh* mesh = nullptr;
  unsigned meshVersion = 0;
  const void* vertexData = nullptr;
  const void* indexData = nullptr;
  size_t vertexCount = 0, indexCount = 0;
  bool convex = false;
  bool trigger = false;
  bool operator==(const ShapeFields&) const = default;
};

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> inner;               // unscaled triangle mesh under a scaled one
  std::unique_ptr<btStridingMeshInterface> triangles;    // points into the shared mesh
  std::shared_ptr<Mesh> mesh;                            // keeps those vertices alive
  std::unique_ptr<btTriangleInfoMap> edges;              // adjacency for the edge fix-up (mesh_edges.h)
  btVector3 centerOffset{0, 0, 0};  // shape centre from the object's origin, object axes, scaled
  float volume = 0;                 // m³, to share a body's mass among its colliders
  bool triangleMesh = false;        // reports triangle indices
};

ShapeKind KindOf(const Collider& collider);

// The current shape fields of a collider. A mesh collider without a mesh picks up its
// object's MeshFilter mesh here.
ShapeFields ReadShapeFields(Collider& collider, ShapeKind kind);

// Builds the shape at `scale`. `on_body`: a mesh collider riding a body becomes its convex
// hull (Bullet's triangle meshes are for static geometry). Returns an empty shape for a
// collider that cannot be built (a mesh collider without a usable mesh).
BuiltShape BuildShape(const Collider& collider, ShapeKind kind, Vector3 scale, bool on_body);

}  // namespace furrow::physics
