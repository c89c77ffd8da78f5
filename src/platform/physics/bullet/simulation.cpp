/*
 * Ties physics components to records and Bullet objects, and moves them all through one fixed step
 * at a time. Adding a component only makes a record and flags what has to be redone; the step does
 * the building, applies what game code queued, runs Bullet, copies poses back and reports contacts
 * last. Records point at each other and at their components with plain pointers, so each removal
 * cuts those links before it erases the record.
 */
#include "platform/physics/bullet/simulation.h"

#include "platform/physics/bullet/mesh_edges.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow::physics {

namespace {

// Keeps pairs Bullet would otherwise test: a body against the triggers that ride on it.
class PairFilter final : public btOverlapFilterCallback {
 public:
  // A custom callback replaces Bullet's own group test, so that test is repeated here and both
  // sides must accept: group 4 against mask 2 gives 0 and ends the pair. The last line then drops
  // pairs that belong to the same body. Objects with no body have a null there and are never
  // dropped by it.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return !(a && b && a->body && a->body == b->body);
  }
};

// Destroys the record along with its list entry, so pointers to it must be gone or unused by then.
template <class R>
void EraseRecord(std::vector<std::unique_ptr<R>>& list, const R* record) {
  std::erase_if(list, [record](const std::unique_ptr<R>& r) { return r.get() == record; });
}

// The components of `records` that are marked for destruction.
template <class R, class C>
std::vector<C*> Doomed(const std::vector<std::unique_ptr<R>>& records, C* R::*component) {
  // The member pointer says which field of the record holds the component, so one function serves
  // all four lists.
  std::vector<C*> found;
  for (const auto& r : records)
    if ((r.get()->*component)->IsBeingDestroyed()) found.push_back(r.get()->*component);
  return found;
}

}  // namespace

// Defined here because the header only declares VehicleState, and the unique_ptr holding it needs
// the full type to destroy it.
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

// Bullet's parts are handed to each other as plain pointers, so each is made after the ones it
// uses, and the members must outlive the world built on them.
Simulation::Simulation(World& world, PhysicsWorld& owner) : world_(world), owner_(owner) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<TyreSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  dynamics_->setGravity(gravity_);
  // The last argument asks for the call before each internal tick instead of after it; `this` is
  // stored as the world's user info, where PreTick finds it.
  dynamics_->setInternalTickCallback(&Simulation::PreTick, this, true);
  // Static geometry never moves by itself: only awake objects need their bounds refreshed (we
  // refresh a static collider ourselves when game code moves it).
  dynamics_->setForceUpdateAllAabbs(false);
  pair_filter_ = std::make_unique<PairFilter>();
  dynamics_->getPairCache()->setOverlapFilterCallback(pair_filter_.get());
  wheel_solver_ = std::make_unique<WheelSolver>(*dynamics_);
  InstallMeshEdgeFixUp();
}

Simulation::~Simulation() {
  // The components may outlive us (the world tears down after its services): cut their links,
  // then take everything out of Bullet before it goes.
  for (auto& j : joints_) {
    DropConstraint(*j);
    j->joint->record_ = nullptr;
    j->joint->physics_ = nullptr;
  }
  for (BodyRecord* b : vehicles_)
    if (b->vehicle && b->vehicle->markerInWorld) dynamics_->removeConstraint(b->vehicle->marker.get());
  for (auto& w : wheels_) {
    w->wheel->record_ = nullptr;
    w->wheel->physics_ = nullptr;
  }
  // Solid colliders inside a body's compound have no collision object of their own in the world;
  // they leave with their body below.
  for (auto& c : colliders_) {
    if (c->inWorld) dynamics_->removeCollisionObject(c->object.get());
    c->collider->record_ = nullptr;
    c->collider->physics_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) dynamics_->removeRigidBody(b->rb.get());
    b->body->record_ = nullptr;
    b->body->physics_ = nullptr;
  }
  // Holders of plain pointers go before what they point at: joints and the vehicle list before
  // bodies, bodies before wheels and colliders, and the dirty list before the collider records.
  joints_.clear();
  vehicles_.clear();
  bodies_.clear();
  wheels_.clear();
  dirty_colliders_.clear();
  colliders_.clear();
}

// --- Registration ---------------------------------------------------------------------------

void Simulation::AdoptRunningComponents() {
  // Takes in components that were already running. Add does not set the link to the owner, so it
  // is set here first. Since Add only makes records, a collider may come before the body that will
  // carry it, and a component that already has a record is passed over.
  auto adopt = [this](auto& component) {
    component.physics_ = &owner_;
    Add(component);
  };
  for (SceneObject* object : world_.AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& c : object->components()) {
      Component* component = c.get();
      if (!component->enabled() || component->IsBeingDestroyed()) continue;
      if (auto* body = dynamic_cast<RigidBody*>(component)) adopt(*body);
      else if (auto* collider = dynamic_cast<Collider*>(component)) adopt(*collider);
      else if (auto* joint = dynamic_cast<HingeJoint*>(component)) adopt(*joint);
      else if (auto* wheel = dynamic_cast<PhysicsWheel*>(component)) adopt(*wheel);
    }
  }
}

// One body per object. A rejected second body keeps a null record, so removing it later does
// nothing, and removing the first does not bring it in. No Bullet body exists yet when this
// returns, which is why the loops over bodies_ test `rb`.
void Simulation::Add(RigidBody& body) {
  if (body.record_) return;
  SceneObject& object = body.sceneObject();
  // A body replacing one destroyed this frame takes its place at once.
  if (auto it = body_of_object_.find(&object); it != body_of_object_.end() && it->second->body->IsBeingDestroyed())
    Remove(*it->second->body);
  if (body_of_object_.count(&object)) {
    log::Error("a second RigidBody on " + object.Path() + " is left out of the simulation");
    return;
  }
  auto record = std::make_unique<BodyRecord>();
  record->body = &body;
  record->seq = next_seq_++;
  // The record sits on the heap, so this address and the ones stored below stay good when bodies_
  // grows.
  record->proxy = {ProxyKind::Body, record.get(), nullptr};
  body.record_ = record.get();
  body_of_object_[&object] = record.get();
  bodies_.push_back(std::move(record));
  // A new body can change which object carries the colliders and wheels below it.
  stamps_dirty_ = true;
}

// Everything attached to the body is let go before its record is erased. Joints, wheels and
// colliders keep their own records and are flagged, so that they can be attached anew.
void Simulation::Remove(RigidBody& body) {
  BodyRecord* b = body.record_;
  if (!b) return;
  if (b->rb) {
    // Kept for when the same component comes back (its object re-activated).
    body.velocity_ = FromBt(b->rb->getLinearVelocity());
    body.angular_velocity_ = FromBt(b->rb->getAngularVelocity());
  }
  // Walks a copy, so the loop holds even if dropping a constraint changes the body's joint list.
  for (JointRecord* j : std::vector<JointRecord*>(b->joints)) {
    DropConstraint(*j);
    j->dirty = true;
  }
  if (b->vehicle) {
    // Bullet's world still points at the marker, so it is taken out before the reset below frees
    // it.
    if (b->vehicle->markerInWorld) dynamics_->removeConstraint(b->vehicle->marker.get());
    std::erase(vehicles_, b);
    b->vehicle.reset();
  }
  for (WheelRecord* w : b->wheels) {
    w->carrier = nullptr;
    w->stamped = false;
  }
  // Solids are part of the body's compound and leave the world with it, so they need only be
  // flagged. Clearing proxy.body matters because the pair filter compares that pointer.
  for (ColliderRecord* c : b->solids) {
    c->carrier = nullptr;
    c->child = -1;
    c->stamped = false;
    MarkDirty(*c);
    c->proxy.body = nullptr;
  }
  // Riding triggers are collision objects of their own, so unlike the solids they are taken out of
  // the world one by one.
  for (ColliderRecord* c : b->triggers) {
    RemoveFromWorld(*c);
    c->carrier = nullptr;
    c->stamped = false;
    MarkDirty(*c);
    c->proxy.body = nullptr;
  }
  // Must come before the record is erased, since the record owns the Bullet body.
  if (b->inWorld) dynamics_->removeRigidBody(b->rb.get());
  body_of_object_.erase(&body.sceneObject());
  body.record_ = nullptr;
  EraseRecord(bodies_, b);
  stamps_dirty_ = true;
}

// Starts as a static proxy without a carrier and with no Bullet object; being marked dirty is what
// gets the rest made. The kind is settled here once, as a component's class cannot change.
void Simulation::Add(Collider& collider) {
  if (collider.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->seq = next_seq_++;
  record->kind = KindOf(collider);
  record->proxy = {ProxyKind::Static, nullptr, record.get()};
  collider.record_ = record.get();
  MarkDirty(*record);
  colliders_.push_back(std::move(record));
  stamps_dirty_ = true;
}

// The contact tracker, the carrier, Bullet's world and the dirty list can all hold the record's
// address, so each is dealt with before the erase.
void Simulation::Remove(Collider& collider) {
  ColliderRecord* c = collider.record_;
  if (!c) return;
  contacts_.Forget(c);
  SetCarrier(*c, nullptr);
  RemoveFromWorld(*c);
  collider.record_ = nullptr;
  // Read after the calls above, so a record they might have queued is still taken off the list.
  if (c->queued) std::erase(dirty_colliders_, c);
  EraseRecord(colliders_, c);
}

void Simulation::Add(HingeJoint& joint) {
  if (joint.record_) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  record->seq = next_seq_++;
  joint.record_ = record.get();
  joints_.push_back(std::move(record));
}

// The record owns the constraint, which therefore has to leave Bullet before the record goes.
void Simulation::Remove(HingeJoint& joint) {
  JointRecord* j = joint.record_;
  if (!j) return;
  DropConstraint(*j);
  joint.record_ = nullptr;
  EraseRecord(joints_, j);
}

// Wheels have no dirty list; the stale stamps flag is what makes the step look for their carrier.
void Simulation::Add(PhysicsWheel& wheel) {
  if (wheel.record_) return;
  auto record = std::make_unique<WheelRecord>();
  record->wheel = &wheel;
  record->seq = next_seq_++;
  wheel.record_ = record.get();
  wheels_.push_back(std::move(record));
  stamps_dirty_ = true;
}

void Simulation::Remove(PhysicsWheel& wheel) {
  WheelRecord* w = wheel.record_;
  if (!w) return;
  // A carrier lists its wheels by plain pointer, so the link goes before the record.
  SetCarrier(*w, nullptr);
  wheel.record_ = nullptr;
  EraseRecord(wheels_, w);
}

// --- The step -----------------------------------------------------------------------------

void Simulation::DropDestroyed() {
  // Bodies go last: removing one flags its joints and colliders for rebuilding, which would be
  // wasted on those about to go themselves.
  if (!world_.destroyPending()) return;
  // Listed first: each Remove erases its record.
  for (HingeJoint* j : Doomed(joints_, &JointRecord::joint)) Remove(*j);
  for (PhysicsWheel* w : Doomed(wheels_, &WheelRecord::wheel)) Remove(*w);
  for (Collider* c : Doomed(colliders_, &ColliderRecord::collider)) Remove(*c);
  for (RigidBody* b : Doomed(bodies_, &BodyRecord::body)) Remove(*b);
}

// The order matters. Records are brought up to date before commands are applied, so forces reach
// the rebuilt bodies, and riding triggers are placed after the commands, which may have moved
// their body.
void Simulation::Step(float dt) {
  // Written this way round so that a NaN is turned away as well as zero and negative steps.
  if (!(dt > 0)) return;
  step_dt_ = dt;
  DropDestroyed();
  SyncBodies();
  SyncStamps();
  RebuildDirty();
  SyncJoints();
  ApplyCommands();
  UpdateRidingTriggers();
  for (auto& b : bodies_) {
    if (!b->rb) continue;
    // Taken after the commands, so queued impulses are already in these velocities while queued
    // forces, which act during the step, are not.
    b->startVelocity = b->rb->getLinearVelocity();
    b->startAngular = b->rb->getAngularVelocity();
    b->startCenter = b->rb->getCenterOfMassPosition();
    b->activeBefore = b->rb->isActive();
  }
  // One internal step of exactly dt: the world's clock already cut time into fixed steps.
  dynamics_->stepSimulation(dt, 0, dt);
  // Runs before the contacts are delivered, so handlers see the poses of this step.
  WriteBack();
  for (BodyRecord* v : vehicles_) wheel_solver_->PostStep(*v, dt);
  contacts_.Collect(*dispatcher_);
  // Kept last because handlers may add or remove components, which changes the record lists the
  // lines above walk.
  contacts_.Deliver(world_);
}

// Bullet calls this inside stepSimulation, before it detects collisions and solves, so what the
// wheels do here counts in the same step.
void Simulation::PreTick(btDynamicsWorld* world, btScalar dt) {
  auto* self = static_cast<Simulation*>(world->getWorldUserInfo());
  for (BodyRecord* v : self->vehicles_)
    if (v->inWorld && v->vehicle) self->wheel_solver_->PreStep(*v, dt);
}

// A body that is not in Bullet's world is passed over with its queue untouched, so its forces and
// moves wait for a later step.
void Simulation::ApplyCommands() {
  for (auto& record : bodies_) {
    BodyRecord& b = *record;
    if (!b.rb || !b.inWorld) continue;
    RigidBody& body = *b.body;
    ApplyQueued(body, *b.rb);
    if (body.move_position_ || body.move_rotation_) {
      // Requests speak of the object's pose, while Bullet keeps the centre of mass. With that
      // centre 0.5 above the origin and no rotation, a move to (3, 0, 0) puts the Bullet body at
      // (3, 0.5, 0). Whichever of position and rotation was not asked for is kept from the current
      // pose.
      const btTransform object_world = b.rb->getWorldTransform() * b.bodyFromObject.inverse();
      const btVector3 position = body.move_position_ ? ToBt(*body.move_position_) : object_world.getOrigin();
      const btQuaternion rotation = body.move_rotation_ ? ToBt(*body.move_rotation_) : object_world.getRotation();
      const btTransform target = btTransform(rotation, position) * b.bodyFromObject;
      if (b.kinematic) {
        // Bullet takes the kinematic body's velocity from where it was to where it is now.
        b.rb->setWorldTransform(target);
        b.moved = true;
      } else {
        // Also resets the pose Bullet interpolates from, so the jump is not taken for motion; the
        // body's velocity stays as it was.
        b.rb->setCenterOfMassTransform(target);
        b.rb->activate(true);
        b.moved = true;
      }
      // Cleared so that one request moves the body in one step only.
      body.move_position_.reset();
      body.move_rotation_.reset();
    }
  }
}

// Forces and torques act over the coming step, impulses change the velocity at once: on 1 kg with
// a step of 0.02, a force of 10 adds 0.2 m/s and an impulse of 10 adds 10 m/s.
void Simulation::ApplyQueued(RigidBody& body, btRigidBody& rb) {
  const bool any = !(body.pending_force_ == Vector3()) || !(body.pending_torque_ == Vector3()) ||
                   !(body.pending_impulse_ == Vector3()) || !(body.pending_angular_ == Vector3());
  // Leaving early is what lets bodies sleep: activate restarts Bullet's sleep timer, so calling it
  // every step would keep them awake.
  if (!any) return;
  rb.applyCentralForce(ToBt(body.pending_force_));
  rb.applyTorque(ToBt(body.pending_torque_));
  rb.applyCentralImpulse(ToBt(body.pending_impulse_));
  rb.applyTorqueImpulse(ToBt(body.pending_angular_));
  body.pending_force_ = body.pending_torque_ = body.pending_impulse_ = body.pending_angular_ = Vector3();
  rb.activate();
}

void Simulation::UpdateRidingTriggers() {
  for (auto& b : bodies_) {
    if (!b->rb || b->triggers.empty()) continue;
    // Triggers are placed from the body's pose before the step, so their overlaps are tested there
    // and not at the pose the step ends in.
    const btTransform& body_world = b->rb->getWorldTransform();
    for (ColliderRecord* c : b->triggers)
      if (c->inWorld) c->object->setWorldTransform(body_world * c->offset);
  }
}

// Copies poses from Bullet to the scene only where something moved. A kinematic body counts only
// if MovePosition or MoveRotation was used, since otherwise its transform is what leads.
void Simulation::WriteBack() {
  // A member list, so its storage is reused from step to step.
  std::vector<BodyRecord*>& written = written_;
  written.clear();
  for (auto& record : bodies_) {
    BodyRecord& b = *record;
    if (!b.rb || !b.inWorld) continue;
    // A body that fell asleep during the step still moved in it.
    const bool moved = b.kinematic ? b.moved : (b.rb->isActive() || b.activeBefore || b.moved);
    b.moved = false;
    if (!moved) continue;
    const btTransform object_world = b.rb->getWorldTransform() * b.bodyFromObject.inverse();
    b.body->transform().SetPositionAndRotation(FromBt(object_world.getOrigin()), FromBt(object_world.getRotation()));
    written.push_back(&b);
  }
  // Stamps after every write: a body below another body has its parent moved too.
  for (BodyRecord* b : written) b->stamp = ChainSum(b->body->transform());
}

// Each Bullet body holds its own gravity, and the world's setter passes over sleeping ones, so
// bodies that use gravity are set and woken here. Without the wake, a body at rest would not react
// to the change.
void Simulation::SetGravity(Vector3 g) {
  gravity_ = ToBt(g);
  dynamics_->setGravity(gravity_);
  for (auto& b : bodies_)
    if (b->rb && b->gravity) {
      b->rb->setGravity(gravity_);
      b->rb->activate();
    }
}

// Null for a body that was left out and for one added since the last step. The record owns the
// result, so it should not be kept past a removal or a rebuild.
btRigidBody* Simulation::BulletBody(const RigidBody& body) {
  return body.record_ ? body.record_->rb.get() : nullptr;
}

// Null as well while the constraint is dropped and waiting to be made again.
btHingeConstraint* Simulation::BulletHinge(const HingeJoint& joint) {
  return joint.record_ ? joint.record_->constraint.get() : nullptr;
}

}  // namespace furrow::physics
