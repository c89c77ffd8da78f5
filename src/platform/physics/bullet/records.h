#pragma once
// What the simulation keeps for each physics component: the Bullet objects made for it and the
// values they were made from, so that each step can tell what game code changed.
#include <memory>
#include <vector>

#include "platform/physics/bullet/bullet.h"
#include "platform/physics/bullet/hinge.h"
#include "platform/physics/bullet/shapes.h"
#include "platform/physics/hinge_joint.h"

namespace furrow {
class Collider;
class RigidBody;
class HingeJoint;
class PhysicsWheel;
class SceneObject;
}  // namespace furrow

namespace furrow::physics {

struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;
struct VehicleState;

enum class ProxyKind : unsigned char { Body, Static, Trigger };

// What a Bullet collision object stands for (its user pointer points here).
struct Proxy {
  ProxyKind kind = ProxyKind::Static;
  BodyRecord* body = nullptr;          // the body (body proxies, and triggers riding a body)
  ColliderRecord* collider = nullptr;  // static and trigger proxies
};

inline const Proxy* ProxyOf(const btCollisionObject* object) {
  return static_cast<const Proxy*>(object->getUserPointer());
}

// Where an object sits relative to the body carrying it: the sum of the local-pose change
// counts from the object up to that body (or up to the root when there is none), which object
// the walk stopped at, and the transforms it walked (to check it again without looking each one
// up as a body). Counts only grow, so any move or re-parenting changes the stamp.
struct PoseStamp {
  unsigned sum = 0;
  const SceneObject* stop = nullptr;
  std::vector<const Transform*> chain;  // the object, its parents, and last the stop's (if any)
};

struct ColliderRecord {
  Collider* collider = nullptr;
  long seq = 0;  // registration order: keeps every list, and so the simulation, deterministic
  ShapeKind kind = ShapeKind::Box;
  BodyRecord* carrier = nullptr;
  PoseStamp stamp;
  bool stamped = false;
  ShapeFields fields;     // as last read from the component
  BuiltShape built;
  Vector3 builtScale;     // the lossy scale `built` was made at
  bool shapeStale = true; // fields changed since `built` was made
  // Static and trigger colliders are collision objects of their own.
  std::unique_ptr<btCollisionObject> object;
  Proxy proxy;
  btTransform offset = btTransform::getIdentity();  // a trigger riding a body: pose in its frame
  int child = -1;                                    // index in the carrier's compound
  bool dirty = true;                                 // carrier, shape or pose to be redone
  bool queued = false;                               // on the simulation's list of dirty colliders
  bool inWorld = false;
  int group = 0;                                     // broadphase group it was added with
};

struct JointRecord {
  HingeJoint* joint = nullptr;
  long seq = 0;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // nullptr: hinged to the world
  std::unique_ptr<LimitedHinge> constraint;
  // The hinge frames chosen when it was first made, in each object's own frame (the world's
  // for a hinge to the world), so a rebuilt body keeps the same zero angle.
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();
  bool framed = false;
  bool toWorld = false;  // made without a connected body (not one whose body has gone)
  // Field values the constraint was made from.
  const RigidBody* connected = nullptr;
  Vector3 anchor, axis;
  bool enableCollision = false;
  bool useLimits = false;
  JointLimits limits;
  bool dirty = true;
};

struct BodyRecord {
  BodyRecord();
  ~BodyRecord();

  RigidBody* body = nullptr;
  long seq = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  Proxy proxy;
  std::vector<ColliderRecord*> solids;    // its solid colliders, in registration order
  std::vector<ColliderRecord*> children;  // those in the compound, by child index
  std::vector<ColliderRecord*> triggers;  // trigger colliders riding this body
  std::vector<WheelRecord*> wheels;
  std::vector<JointRecord*> joints;
  std::unique_ptr<VehicleState> vehicle;  // while it carries wheels

  // The Bullet body's frame (centre of mass, principal axes) in the object's frame.
  btTransform bodyFromObject = btTransform::getIdentity();
  unsigned stamp = 0;  // the object's pose stamp after our last write to it
  Vector3 scale = Vector3::One();

  // Field values the Bullet body was made from.
  float mass = 0, drag = -1, angularDrag = -1, sleepThreshold = -1, dampingStep = 0;
  Vector3 centerOfMass;
  bool automaticCenter = false;
  bool kinematic = false, gravity = true;

  bool dirty = true;    // shape, mass or frame to be rebuilt
  bool inWorld = false;
  bool moved = false;   // MovePosition/MoveRotation moved it this step
  bool activeBefore = false;  // awake when the step began
  // Velocity at the start of the step, for the relative velocity of collision events.
  btVector3 startVelocity{0, 0, 0}, startAngular{0, 0, 0}, startCenter{0, 0, 0};

  btTransform WorldFromObject(const btTransform& body_world) const { return body_world * bodyFromObject.inverse(); }
};

}  // namespace furrow::physics
