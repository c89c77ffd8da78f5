// Keeping Bullet in step with the scene: what game code changed since the last step.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/groups.h"
#include "platform/physics/bullet/simulation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace furrow::physics {

namespace {

// Per object: combined with the other object's as a product, which gives 0.6 between two
// of ours, the usual figure for dry surfaces.
constexpr btScalar kFriction = 0.7746f;

// Tolerance is absolute, 1e-6 per axis. RebuildBody and RebuildCollider use it to decide whether a
// built shape still fits, SyncBodies to tell a rescale from a plain move.
bool SameScale(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

// Bullet damps by (1 - d)^dt per step; we want 1 / (1 + drag·dt).
btScalar BulletDamping(float drag, float dt) {
  // Negative drag counts as none. Solving (1 - d)^dt = 1 / (1 + drag·dt) for d gives the
  // expression below: drag 1 at dt 0.02 is 1 - 1.02^-50, about 0.628, and 0.372^0.02 is 1/1.02
  // again.
  drag = std::max(drag, 0.0f);
  if (drag == 0) return 0;
  return std::clamp<btScalar>(1 - std::pow(1 + drag * dt, -1 / dt), 0, 1);
}

// The matrix a·bᵀ; RebuildBody needs it for the parallel-axis term of the inertia.
btMatrix3x3 Outer(const btVector3& a, const btVector3& b) {
  return btMatrix3x3(a.x() * b.x(), a.x() * b.y(), a.x() * b.z(), a.y() * b.x(), a.y() * b.y(), a.y() * b.z(),
                     a.z() * b.x(), a.z() * b.y(), a.z() * b.z());
}

btMatrix3x3 Scaled(const btMatrix3x3& a, btScalar s) {
  btMatrix3x3 r;
  for (int i = 0; i < 3; ++i) r[i] = a[i] * s;
  return r;
}

// Wakes the dynamic bodies whose broadphase box meets the tested one. The upcast gives null for
// plain collision objects, such as static colliders and triggers, so those are passed over;
// returning true keeps the walk going.
class WakeInBox final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(object); rb && !rb->isStaticOrKinematicObject()) rb->activate();
    return true;
  }
};

}  // namespace

// Sums the change counters from this transform up to the root, so a change counted on an ancestor
// shows up too. The sum is compared for equality alone, so unsigned wrap-around does no harm.
unsigned Simulation::ChainSum(const Transform& t) const {
  unsigned sum = 0;
  for (const Transform* at = &t; at; at = at->parent()) sum += at->changeCount();
  return sum;
}

// Walks up from the object, itself included, to the nearest one with a body; that body becomes the
// carrier, or null if the root is reached first. The body's own transform goes into the chain but
// not into the sum, so a collider does not count as moved just because its body did. For a
// collider on a child of a body the chain is {child, body} and the sum is the child's count.
void Simulation::Restamp(const SceneObject& object, PoseStamp& stamp, BodyRecord** carrier) const {
  stamp.sum = 0;
  stamp.stop = nullptr;
  stamp.chain.clear();
  *carrier = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    stamp.chain.push_back(t);
    const SceneObject& o = t->sceneObject();
    if (auto it = body_of_object_.find(&o); it != body_of_object_.end()) {
      *carrier = it->second;
      stamp.stop = &o;
      return;
    }
    stamp.sum += t->changeCount();
  }
}

// True while nothing below the carrier moved or was re-parented since Restamp. It does not notice
// a body being added or removed along the chain; stamps_dirty_ covers that case.
bool Simulation::StampHolds(const PoseStamp& stamp) {
  // Each transform is checked to still be its predecessor's parent before it is read, so a
  // re-parented (or freed) old ancestor is never touched.
  const auto& chain = stamp.chain;
  if (chain.empty()) return false;
  // With a stop, the last entry is the body's own transform, which Restamp left out of the sum.
  const size_t summed = stamp.stop ? chain.size() - 1 : chain.size();
  unsigned sum = 0;
  for (size_t i = 0; i < summed; ++i) {
    const Transform* t = chain[i];
    // Null past the end of the chain, so a former root that has gained a parent fails the test.
    const Transform* above = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    if (t->parent() != above) return false;
    sum += t->changeCount();
  }
  return sum == stamp.sum;
}

// --- Bodies ---------------------------------------------------------------------------------

void Simulation::SyncBodies() {
  for (auto& record : bodies_) {
    BodyRecord& b = *record;
    // Nothing to compare or move yet; RebuildBody makes the Bullet body and sets every cached
    // value.
    if (!b.rb) {
      b.dirty = true;
      continue;
    }
    const RigidBody& body = *b.body;
    // Clamped just as RebuildBody stores it; otherwise a mass of 0 would differ from the stored
    // 1e-4 and force a rebuild each step.
    if (std::max(body.mass, 1e-4f) != b.mass || body.isKinematic != b.kinematic ||
        !(body.centerOfMass == b.centerOfMass) || body.automaticCenterOfMass != b.automaticCenter)
      b.dirty = true;
    ApplyBodyFields(b);
    const Transform& t = body.transform();
    // The stamp was taken when the pose was last handed to Bullet. A rescaled body needs no
    // teleport, since RebuildBody reads the pose afresh and restamps.
    if (ChainSum(t) != b.stamp) {
      if (!SameScale(t.lossyScale(), b.scale)) b.dirty = true;  // its shapes follow the scale
      else Teleport(b);
    }
  }
}

void Simulation::Teleport(BodyRecord& b) {
  const Transform& t = b.body->transform();
  // bodyFromObject is the pose of Bullet's body frame (centre of mass, principal axes) within the
  // object's frame, so this product is the body's world pose.
  const btTransform body_world = PoseOf(t) * b.bodyFromObject;
  b.rb->setCenterOfMassTransform(body_world);
  // Also where it "was", or a kinematic body would get the jump as its velocity.
  b.rb->setInterpolationWorldTransform(body_world);
  b.rb->activate(true);
  // Bullet would refresh the box at its next step, but a query may come before that.
  if (b.inWorld) dynamics_->updateSingleAabb(b.rb.get());
  b.stamp = ChainSum(t);
}

// Pushes to Bullet just the fields that differ from the values cached in the record. RebuildBody
// spoils that cache to have them all sent again.
void Simulation::ApplyBodyFields(BodyRecord& b) {
  const RigidBody& body = *b.body;
  btRigidBody& rb = *b.rb;
  // The damping figure depends on the step length, so a new dt means computing it again even with
  // unchanged drag.
  if (body.drag != b.drag || body.angularDrag != b.angularDrag || step_dt_ != b.dampingStep) {
    rb.setDamping(BulletDamping(body.drag, step_dt_), BulletDamping(body.angularDrag, step_dt_));
    b.drag = body.drag;
    b.angularDrag = body.angularDrag;
    b.dampingStep = step_dt_;
  }
  if (body.useGravity != b.gravity) {
    rb.setGravity(body.useGravity ? gravity_ : btVector3(0, 0, 0));
    b.gravity = body.useGravity;
    rb.activate();
  }
  if (body.sleepThreshold != b.sleepThreshold) {
    b.sleepThreshold = body.sleepThreshold;
    // Tests the kinematic state the body was built with. A change of isKinematic arrives by way of
    // RebuildBody, which updates b.kinematic before calling here.
    if (b.kinematic || body.sleepThreshold <= 0) {
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // Must be forced: the ordinary setActivationState refuses to leave DISABLE_DEACTIVATION.
      if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
      // Energy per kilogram E = v²/2: the speed (and spin) at that energy.
      const btScalar v = std::sqrt(2 * body.sleepThreshold);
      // A threshold of 0.005 gives v = 0.1, used for both m/s and rad/s.
      rb.setSleepingThresholds(v, v);
    }
  }
}

// Builds the compound shape, mass, inertia and body frame anew from the solid colliders, then puts
// the body back in the world. The btRigidBody itself is made once and kept, so its motion carries
// over. What is expressed in the body frame (triggers, wheels, joints) is refreshed at the end,
// because that frame may have changed.
void Simulation::RebuildBody(BodyRecord& b) {
  RigidBody& body = *b.body;
  const Transform& t = body.transform();
  // Out of the world before shapes are replaced: the old compound still points at them until the
  // new one takes over.
  if (b.rb && b.inWorld) {
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  const btTransform object_world = PoseOf(t);
  const btTransform world_to_object = object_world.inverse();

  struct Part {
    ColliderRecord* collider;
    btTransform pose;  // in the object's frame
  };
  std::vector<Part> parts;
  btScalar total_volume = 0;
  for (ColliderRecord* c : b.solids) {
    const Transform& ct = c->collider->transform();
    const Vector3 scale = ct.lossyScale();
    // BuildShape runs again only if fields or scale changed; a collider that merely moved keeps
    // its shape and gets a new pose in the compound.
    if (c->shapeStale || !c->built.shape || !SameScale(scale, c->builtScale)) {
      c->built = BuildShape(*c->collider, c->kind, scale, true);
      c->builtScale = scale;
      c->shapeStale = false;
    }
    c->dirty = false;
    // Stays -1 for a collider that yields no shape, which is then left out of the compound and the
    // mass.
    c->child = -1;
    if (!c->built.shape) continue;
    // No scale in this pose; it is already built into the shape.
    const btTransform world(ToBt(ct.rotation()), ToBt(ct.TransformPoint(c->fields.center)));
    parts.push_back({c, world_to_object * world});
    total_volume += c->built.volume;
  }

  // Mass shared among the colliders by volume; the inertia about the centre of mass, turned
  // to its principal axes (which Bullet wants as the body's frame).
  const btScalar mass = std::max(body.mass, 1e-4f);
  btVector3 com = ToBt(body.centerOfMass);
  // Centre in the object's frame, weighted by volume, or evenly if no part has volume. Volumes 3
  // and 1 with centres at x = 0 and x = 4 give x = 1. Without parts the given centerOfMass stands,
  // even in automatic mode.
  if (body.automaticCenterOfMass && !parts.empty()) {
    com.setZero();
    for (const Part& p : parts)
      com += p.pose.getOrigin() * (total_volume > 0 ? p.collider->built.volume / total_volume : btScalar(1) / parts.size());
  }
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const Part& p : parts) {
    // With volumes 3 and 1, a body of 800 kg splits into 600 and 200 kg.
    const btScalar m = total_volume > 0 ? mass * p.collider->built.volume / total_volume : mass / parts.size();
    btVector3 local(0, 0, 0);
    p.collider->built.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& r = p.pose.getBasis();
    const btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    const btVector3 d = p.pose.getOrigin() - com;
    // Each part's inertia is turned into the object's axes, then shifted to the common centre by
    // m(|d|²·I - d·dᵀ). For 600 kg at x = -1 and 200 kg at x = 3 from the centre, the shift adds
    // 600 + 1800 = 2400 about y and z, and nothing about x.
    tensor = tensor + r * diag * r.transpose() +
             Scaled(btMatrix3x3::getIdentity(), m * d.length2()) + Scaled(Outer(d, d), -m);
  }
  // From 2/5·m·r² with r = 0.5.
  if (parts.empty()) tensor = Scaled(btMatrix3x3::getIdentity(), 0.1f * mass);  // a ball of 1 m
  btMatrix3x3 axes;
  // Leaves the principal moments on the tensor's diagonal and their directions in the columns of
  // axes.
  tensor.diagonalize(axes, 1e-9f, 32);
  // Bullet reads a zero moment as infinite, which would lock rotation about that axis, so each is
  // kept above zero.
  const btScalar floor = 1e-6f * mass;
  const btVector3 principal(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                            std::max(tensor[2][2], floor));
  b.bodyFromObject = btTransform(axes, com);
  const btTransform object_to_body = b.bodyFromObject.inverse();

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
  b.children.clear();
  for (const Part& p : parts) {
    // The child index in the compound equals the position in b.children, with no gaps for skipped
    // colliders, so a hit on child i can be traced to its collider.
    p.collider->child = static_cast<int>(b.children.size());
    compound->addChildShape(object_to_body * p.pose, p.collider->built.shape.get());
    b.children.push_back(p.collider);
  }

  const btTransform body_world = object_world * b.bodyFromObject;
  // Starting values for a new body; an existing one replaces them with its current motion below.
  btVector3 velocity = ToBt(body.velocity_), spin = ToBt(body.angular_velocity_);
  const bool fresh = !b.rb;
  if (fresh) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), principal);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b.proxy);
  } else {
    // The centre of mass may have moved: keep the velocity of the point that is now the centre.
    velocity = b.rb->getLinearVelocity();
    spin = b.rb->getAngularVelocity();
    // Needs the old centre, so it must run before setCenterOfMassTransform. Spinning at 2 rad/s
    // about y, a centre that shifts 1 m along x gains (0, 0, -2) m/s.
    velocity += spin.cross(body_world.getOrigin() - b.rb->getCenterOfMassPosition());
    b.rb->setCollisionShape(compound.get());
  }
  // Frees the old compound, which is why the body was given the new one first.
  b.compound = std::move(compound);

  btRigidBody& rb = *b.rb;
  const bool kinematic = body.isKinematic;
  const int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    // A mass of zero makes Bullet raise the static flag by itself, so the collision flags are
    // written after the mass.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setMassProps(mass, principal);
    rb.setCollisionFlags(flags);
  }
  // Otherwise addRigidBody would overwrite the body's gravity with the world's, undoing useGravity
  // = false.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setCenterOfMassTransform(body_world);
  rb.setInterpolationWorldTransform(body_world);
  rb.updateInertiaTensor();
  b.mass = mass;
  b.kinematic = kinematic;
  b.centerOfMass = body.centerOfMass;
  b.automaticCenter = body.automaticCenterOfMass;
  b.scale = t.lossyScale();
  // Make the field pass set everything again on the rebuilt body.
  b.drag = b.angularDrag = b.sleepThreshold = -1;
  b.gravity = !body.useGravity;
  // After setMassProps, because Bullet stores gravity as a force computed from the current mass.
  ApplyBodyFields(b);
  dynamics_->addRigidBody(&rb, kinematic ? groups::kKinematic : groups::kDynamic,
                          kinematic ? groups::kKinematicMask : groups::kDynamicMask);
  b.inWorld = true;
  if (kinematic) {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    rb.setLinearVelocity(velocity);
    rb.setAngularVelocity(spin);
  }
  // A sleep request counts just for a newly made body; on a rebuild it is discarded and the body
  // wakes.
  if (fresh && body.sleep_request_) {
    rb.setActivationState(ISLAND_SLEEPING);
  } else {
    rb.activate(true);
  }
  body.sleep_request_ = false;
  // Marks the present pose as known, so the next SyncBodies does not take it for a move by game
  // code.
  b.stamp = ChainSum(t);
  // Cleared before the loops below: FrameWheel returns early while its carrier is dirty.
  b.dirty = false;

  for (ColliderRecord* c : b.triggers) MarkDirty(*c);
  for (WheelRecord* w : b.wheels) FrameWheel(*w);
  for (JointRecord* j : b.joints) j->dirty = true;
  SyncVehicle(b);
}

// Keeps the vehicle state in line with the wheels: present while the body has at least one wheel
// and a Bullet body, dropped otherwise. Calling it again without a change does nothing.
void Simulation::SyncVehicle(BodyRecord& b) {
  if (!b.wheels.empty() && b.rb) {
    if (!b.vehicle) {
      b.vehicle = std::make_unique<VehicleState>(b);
      vehicles_.insert(std::upper_bound(vehicles_.begin(), vehicles_.end(), &b,
                                        [](const BodyRecord* x, const BodyRecord* y) { return x->seq < y->seq; }),
                       &b);
    }
    if (!b.vehicle->markerInWorld) {
      dynamics_->addConstraint(b.vehicle->marker.get(), false);
      b.vehicle->markerInWorld = true;
    }
  } else if (b.vehicle) {
    // The marker belongs to the vehicle, so it leaves the world before reset destroys it.
    if (b.vehicle->markerInWorld) dynamics_->removeConstraint(b.vehicle->marker.get());
    std::erase(vehicles_, &b);
    b.vehicle.reset();
  }
}

// --- Colliders and wheels ------------------------------------------------------------------

void Simulation::SyncStamps() {
  for (auto& c : colliders_) UpdateCollider(*c);
  for (auto& w : wheels_) UpdateWheel(*w);
  // Cleared after both loops, since UpdateCollider and UpdateWheel read it to skip their shortcut.
  stamps_dirty_ = false;
}

// Finds out whether a collider's fields, place or carrier changed, and marks what has to be
// rebuilt: the carrier for a solid riding a body, the collider itself otherwise. Fields are read
// on each call because changing them leaves the transform's counters alone.
void Simulation::UpdateCollider(ColliderRecord& c) {
  const ShapeFields fields = ReadShapeFields(*c.collider, c.kind);
  const bool changed = !(fields == c.fields);
  if (c.stamped && !changed && !stamps_dirty_ && StampHolds(c.stamp)) return;
  BodyRecord* carrier = nullptr;
  // Copied because Restamp overwrites the stamp it is compared with.
  const PoseStamp before = c.stamp;
  Restamp(c.collider->sceneObject(), c.stamp, &carrier);
  const bool same_place = c.stamped && before.sum == c.stamp.sum && before.chain == c.stamp.chain;
  // The usual way out when stamps_dirty_ was raised by some unrelated registration.
  if (same_place && !changed && carrier == c.carrier) return;
  c.stamped = true;
  const bool trigger_changed = fields.trigger != c.fields.trigger;
  if (changed) {
    // Stored before SetCarrier, which picks the solids or triggers list by the new trigger flag.
    c.fields = fields;
    c.shapeStale = true;
  }
  // A flipped trigger flag also goes through SetCarrier, even with the same body, to change lists.
  if (carrier != c.carrier || trigger_changed) SetCarrier(c, carrier);
  if (c.carrier && !c.fields.trigger) c.carrier->dirty = true;  // part of its compound moved or changed
  else MarkDirty(c);
}

void Simulation::SetCarrier(ColliderRecord& c, BodyRecord* carrier) {
  if (BodyRecord* old = c.carrier) {
    // Looks in the list itself rather than at fields.trigger, which may already hold the new
    // value.
    if (std::find(old->solids.begin(), old->solids.end(), &c) != old->solids.end()) {
      // Its shape is in the old body's compound: take the body out of Bullet until it is
      // rebuilt, so nothing reads that shape once it is replaced.
      std::erase(old->solids, &c);
      if (old->inWorld) {
        dynamics_->removeRigidBody(old->rb.get());
        old->inWorld = false;
      }
      old->dirty = true;
    }
    std::erase(old->triggers, &c);
  }
  // Before c.carrier changes, as RemoveFromWorld reads the old one.
  RemoveFromWorld(c);
  c.carrier = carrier;
  c.child = -1;
  c.proxy.body = carrier;
  // Queued even when it becomes a solid on a body; RebuildDirty then passes over it and the
  // compound takes it in.
  MarkDirty(c);
  if (!carrier) return;
  auto by_seq = [](const ColliderRecord* x, const ColliderRecord* y) { return x->seq < y->seq; };
  auto& list = c.fields.trigger ? carrier->triggers : carrier->solids;
  // Inserted by seq, so the order of compound children follows registration and not the order of
  // re-parenting.
  list.insert(std::upper_bound(list.begin(), list.end(), &c, by_seq), &c);
  if (!c.fields.trigger) carrier->dirty = true;
}

void Simulation::RemoveFromWorld(ColliderRecord& c) {
  if (!c.inWorld) return;
  if (!c.carrier && !c.fields.trigger) WakeBodiesNear(*c.object);  // what rested on it falls
  dynamics_->removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Handles static colliders and triggers; solids on a body go through RebuildBody. An object whose
// shape and group still hold is just moved, anything else is taken out and added again.
void Simulation::RebuildCollider(ColliderRecord& c) {
  const Transform& t = c.collider->transform();
  const Vector3 scale = t.lossyScale();
  c.dirty = false;
  if (c.shapeStale || !c.built.shape || !SameScale(scale, c.builtScale)) {
    RemoveFromWorld(c);  // before its old shape goes
    c.built = BuildShape(*c.collider, c.kind, scale, false);
    c.builtScale = scale;
    c.shapeStale = false;
  }
  if (!c.built.shape) {
    // Already marked clean, so it stays out of the world until something marks it dirty again.
    RemoveFromWorld(c);
    return;
  }
  const btTransform pose(ToBt(t.rotation()), ToBt(t.TransformPoint(c.fields.center)));
  const bool trigger = c.fields.trigger;
  const BodyRecord* carrier = c.carrier;
  int group = groups::kStatic, mask = groups::kStaticMask;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) {
    // A carrier here implies a trigger, because RebuildDirty filters out the solids that ride a
    // body.
    group = carrier ? groups::kBodyTrigger : groups::kStaticTrigger;
    mask = carrier ? groups::kBodyTriggerMask : groups::kStaticTriggerMask;
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (carrier ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
  }
  c.proxy.kind = trigger ? ProxyKind::Trigger : ProxyKind::Static;
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c.proxy);
    c.object->setFriction(kFriction);
  }
  // Needs the carrier's finished Bullet body, one reason RebuildDirty does the bodies first.
  if (carrier) c.offset = carrier->rb->getWorldTransform().inverse() * pose;
  // A rebuilt shape has already cleared inWorld above, so this shortcut is taken only with the old
  // shape still in place.
  if (c.inWorld && c.group == group) {
    if (!carrier) WakeBodiesNear(*c.object);  // at the old place
    c.object->setWorldTransform(pose);
    dynamics_->updateSingleAabb(c.object.get());
    // And at the new place, where it may now touch or push into sleeping bodies.
    if (!carrier) WakeBodiesNear(*c.object);
    return;
  }
  RemoveFromWorld(c);
  c.object->setCollisionShape(c.built.shape.get());
  if (c.built.triangleMesh) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // see mesh_edges.h
  c.object->setCollisionFlags(flags);
  c.object->setWorldTransform(pose);
  // Static objects count as asleep, so Bullet skips them against sleeping bodies; a trigger
  // riding a body is moved every step and must stay awake.
  c.object->forceActivationState(carrier ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  dynamics_->addCollisionObject(c.object.get(), group, mask);
  c.inWorld = true;
  c.group = group;
  if (!carrier) WakeBodiesNear(*c.object);
}

// The box is widened by 0.1 on each side, so bodies resting on the object or just short of
// touching it are woken as well.
void Simulation::WakeBodiesNear(const btCollisionObject& object) {
  if (!object.getCollisionShape()) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  const btVector3 margin(0.1f, 0.1f, 0.1f);
  WakeInBox wake;
  broadphase_->aabbTest(lo - margin, hi + margin, wake);
}

// As UpdateCollider, but a wheel has no shape: a move only needs its frame taken again.
void Simulation::UpdateWheel(WheelRecord& w) {
  if (w.stamped && !stamps_dirty_ && StampHolds(w.stamp)) return;
  BodyRecord* carrier = nullptr;
  const PoseStamp before = w.stamp;
  Restamp(w.wheel->sceneObject(), w.stamp, &carrier);
  if (w.stamped && before.sum == w.stamp.sum && before.chain == w.stamp.chain && carrier == w.carrier) return;
  w.stamped = true;
  if (carrier != w.carrier) SetCarrier(w, carrier);
  FrameWheel(w);
}

void Simulation::SetCarrier(WheelRecord& w, BodyRecord* carrier) {
  if (BodyRecord* old = w.carrier) {
    std::erase(old->wheels, &w);
    // Drops the old body's vehicle state if this was its last wheel.
    SyncVehicle(*old);
  }
  w.carrier = carrier;
  if (!carrier) return;
  auto by_seq = [](const WheelRecord* x, const WheelRecord* y) { return x->seq < y->seq; };
  carrier->wheels.insert(std::upper_bound(carrier->wheels.begin(), carrier->wheels.end(), &w, by_seq), &w);
  SyncVehicle(*carrier);
}

// Stores the wheel's place in Bullet's body frame, not the object's. That frame shifts with the
// centre of mass, so RebuildBody calls this for each of its wheels.
void Simulation::FrameWheel(WheelRecord& w) {
  if (!w.carrier || !w.carrier->rb || w.carrier->dirty) return;  // framed once its body is built
  const Transform& t = w.wheel->transform();
  const btTransform local = w.carrier->rb->getWorldTransform().inverse() * PoseOf(t);
  w.mount = local.getOrigin();
  w.basis = local.getBasis();
}

// --- Putting it together -------------------------------------------------------------------

void Simulation::MarkDirty(ColliderRecord& c) {
  c.dirty = true;
  // queued is kept apart from dirty because RebuildBody can clear dirty while the collider is
  // still listed; without it the list could hold the same collider twice.
  if (c.queued) return;
  c.queued = true;
  dirty_colliders_.push_back(&c);
}

void Simulation::RebuildDirty() {
  // Bodies first: each rebuild marks its triggers, which the pass below then picks up with the new
  // body frame.
  for (auto& b : bodies_)
    if (b->dirty) RebuildBody(*b);
  if (dirty_colliders_.empty()) return;
  // In registration order, as a walk over every collider would take them: what enters the
  // broadphase first decides the order of contacts.
  // Taken off the list first: a collider marked while this runs waits for the next rebuild.
  rebuilding_.swap(dirty_colliders_);
  std::sort(rebuilding_.begin(), rebuilding_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->seq < b->seq; });
  // Reset before the rebuilding starts, so a collider marked during it can enter the fresh list.
  for (ColliderRecord* c : rebuilding_) c->queued = false;
  for (ColliderRecord* c : rebuilding_) {
    // A solid riding a body is rebuilt with its body's compound.
    if (c->dirty && (!c->carrier || c->fields.trigger)) RebuildCollider(*c);
  }
  // Empties the batch but keeps its capacity for the next swap.
  rebuilding_.clear();
}

void Simulation::Refresh() {
  // Destroyed components go first, so nothing is rebuilt for them. SyncBodies is not run here: a
  // body moved by game code teleports at the next step, not at a query.
  DropDestroyed();
  if (stamps_dirty_) SyncStamps();
  RebuildDirty();
}

}  // namespace furrow::physics
