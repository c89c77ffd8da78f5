#pragma once
// The Bullet side of a PhysicsWorld: one dynamics world and a record for every physics
// component. Components register while they run; the Bullet objects are made lazily at the next
// step (or query), from the scene as it is then, so the order in which a scene file or game
// code adds bodies, colliders, children and fields does not matter.
//
// Each step, in this order:
//  1. bodies: changed fields; transforms moved by game code teleport their body;
//  2. colliders and wheels: re-parented or moved ones find their body again (or become
//     static), changed shapes are rebuilt, bodies whose colliders changed are rebuilt;
//  3. joints are made or updated; commands (MovePosition, queued forces) are applied;
//  4. Bullet steps once; before its internal step the wheels run (see wheel_solver.h);
//  5. bodies' poses go to their transforms; wheel readings are published;
//  6. contact events are collected and delivered (see contacts.h).
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/bullet/contacts.h"
#include "platform/physics/bullet/records.h"
#include "platform/physics/bullet/tyre_solver.h"
#include "platform/physics/bullet/wheel_solver.h"
#include "platform/physics/physics_world.h"

namespace furrow {
class World;
}

namespace furrow::physics {

class Simulation {
 public:
  Simulation(World& world, PhysicsWorld& owner);
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Registers the physics components that already run in the world (a PhysicsWorld set up
  // after its scene was loaded).
  void AdoptRunningComponents();

  // Registration, from the components' OnEnable and OnDisable.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(HingeJoint& joint);
  void Remove(HingeJoint& joint);
  void Add(PhysicsWheel& wheel);
  void Remove(PhysicsWheel& wheel);

  void Step(float dt);
  // Takes out what is marked for destruction: gone for the game from the moment it is marked
  // (lookups skip it), so no step simulates it and no query finds it while it waits for the
  // frame's flush.
  void DropDestroyed();

  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance, int layer_mask,
               bool hit_triggers);
  std::vector<Ref<Collider>> SphereOverlap(Vector3 center, float radius, int layer_mask, bool hit_triggers);

  Vector3 gravity() const { return FromBt(gravity_); }
  void SetGravity(Vector3 g);

  // For the components' accessors: the Bullet body of a simulated RigidBody (or nullptr).
  static btRigidBody* BulletBody(const RigidBody& body);
  static btHingeConstraint* BulletHinge(const HingeJoint& joint);

 private:
  // --- Keeping Bullet in step with the scene (simulation_sync.cpp) ---------------------
  void SyncBodies();
  void SyncStamps();
  void RebuildDirty();
  void MarkDirty(ColliderRecord& c);
  void Refresh();  // before a query: made what registration asked for, moved nothing
  void Restamp(const SceneObject& object, PoseStamp& stamp, BodyRecord** carrier) const;
  static bool StampHolds(const PoseStamp& stamp);
  unsigned ChainSum(const Transform& t) const;
  void UpdateCollider(ColliderRecord& c);
  void UpdateWheel(WheelRecord& w);
  void SetCarrier(ColliderRecord& c, BodyRecord* carrier);
  void SetCarrier(WheelRecord& w, BodyRecord* carrier);
  void FrameWheel(WheelRecord& w);
  void RebuildBody(BodyRecord& b);
  void RebuildCollider(ColliderRecord& c);
  void RemoveFromWorld(ColliderRecord& c);
  void ApplyBodyFields(BodyRecord& b);
  void Teleport(BodyRecord& b);
  void SyncVehicle(BodyRecord& b);
  void ApplyCommands();
  static void ApplyQueued(RigidBody& body, btRigidBody& rb);
  void UpdateRidingTriggers();
  void WriteBack();
  void WakeBodiesNear(const btCollisionObject& object);

  // --- Joints (simulation_joints.cpp) ---------------------------------------------------
  void SyncJoints();
  void RebuildJoint(JointRecord& j);
  void DropConstraint(JointRecord& j);
  void ApplyLimits(JointRecord& j);

  static void PreTick(btDynamicsWorld* world, btScalar dt);

  World& world_;
  PhysicsWorld& owner_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<TyreSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btOverlapFilterCallback> pair_filter_;
  std::unique_ptr<WheelSolver> wheel_solver_;
  btVector3 gravity_{0, -PhysicsWorld::kGravity, 0};

  // In registration order, so the simulation is the same run after run.
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<std::unique_ptr<WheelRecord>> wheels_;
  std::unordered_map<const SceneObject*, BodyRecord*> body_of_object_;
  // The colliders marked dirty since the last rebuild (MarkDirty): the rebuild visits these
  // rather than every collider of the map each step.
  std::vector<ColliderRecord*> dirty_colliders_;
  std::vector<ColliderRecord*> rebuilding_;  // RebuildDirty's batch, kept so a step allocates nothing
  std::vector<BodyRecord*> vehicles_;  // bodies carrying wheels, in order
  std::vector<BodyRecord*> written_;   // WriteBack's list, kept so a step allocates nothing

  ContactTracker contacts_;
  long next_seq_ = 0;
  bool stamps_dirty_ = true;  // registration changed: every collider and wheel looks again
  float step_dt_ = 0.02f;
};

}  // namespace furrow::physics
