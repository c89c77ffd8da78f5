#pragma once
// What a collision event tells the components of both objects. The physics layer fills these
// in after its step and the world delivers them; nothing here points into physics internals.
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/handle.h"

namespace furrow {

class Collider;
class RigidBody;
class Transform;
class SceneObject;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // points from the other collider toward this one
  float separation = 0;
};

struct Collision {
  Ref<Collider> collider;       // the other object's collider
  Ref<RigidBody> rigidbody;     // the other body (empty for static colliders)
  Ref<Transform> transform;     // the other body's transform (its collider's when static)
  Ref<SceneObject> sceneObject;  // the other collider's scene object
  Vector3 relativeVelocity;     // velocity of this body relative to the other, m/s
  std::vector<ContactPoint> contacts;
};

}  // namespace furrow
