#pragma once
// Colliders: the shapes bodies collide with, that ray casts and overlap queries find, and that
// make trigger volumes. A collider belongs to the nearest body on its object or above it (its
// shape is part of that body's); without one it is static. It takes part while the component
// is enabled and its object active, on its object's layer. Sizes are in the object's local
// frame and follow its scale.
#include <memory>

#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class PhysicsWorld;
class RigidBody;
struct Mesh;
namespace physics {
struct ColliderRecord;
class Simulation;
}  // namespace physics

class Collider : public Component {
 public:
  // A trigger reports what enters, stays in and leaves it, and nothing collides with it.
  bool isTrigger = false;

  // The body this collider is part of, or nullptr for a static collider (or one not simulated).
  RigidBody* attachedRigidbody() const;

  void OnEnable() final;
  void OnDisable() final;

  static void Declare(Declaration<Collider>& d);

 protected:
  Collider() = default;

 private:
  friend class physics::Simulation;
  PhysicsWorld* physics_ = nullptr;
  physics::ColliderRecord* record_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::One();
  static void Declare(Declaration<BoxCollider>& d);
};

class SphereCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  static void Declare(Declaration<SphereCollider>& d);
};

// A cylinder with hemispherical ends; `height` is the whole length, caps included.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the long axis: 0 x, 1 y, 2 z
  static void Declare(Declaration<CapsuleCollider>& d);
};

// The triangles of a mesh: as they are (static colliders only; ray casts report the triangle
// hit), or as their convex hull (`convex`, which is what a collider on a body always uses).
// Without a `sharedMesh` it takes the mesh of the MeshFilter on its object, sharing its
// vertices and triangles; changing the mesh's geometry (MarkGeometryChanged) rebuilds it.
class MeshCollider final : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  static void Declare(Declaration<MeshCollider>& d);
};

}  // namespace furrow
