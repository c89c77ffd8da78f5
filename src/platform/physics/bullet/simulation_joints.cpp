// Hinge joints: made once both bodies exist, remade when a body is rebuilt (from the frames
// chosen the first time, so the zero angle stays), dropped with either body.
#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/physics/bullet/simulation.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"

namespace furrow::physics {

namespace {

// A hitch between a heavy tractor and a loaded trailer stretches under Bullet's default ten
// iterations; hinges get more (it raises the count for their island only).
constexpr int kHingeIterations = 30;

bool SameLimits(const JointLimits& a, const JointLimits& b) {
  return a.min == b.min && a.max == b.max;
}

// A frame whose z axis (Bullet's hinge axis) is `axis`.
btMatrix3x3 FrameAbout(const btVector3& axis) {
  btVector3 x, y;
  btPlaneSpace1(axis, x, y);
  return btMatrix3x3(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
}

}  // namespace

void Simulation::SyncJoints() {
  for (auto& record : joints_) {
    JointRecord& j = *record;
    const HingeJoint& h = *j.joint;
    const RigidBody* connected = h.connectedBody.get();
    if (connected != j.connected || !(h.anchor == j.anchor) || !(h.axis == j.axis)) {
      j.dirty = true;
      // A new connected body, anchor or axis: the hinge starts again from the present pose. A
      // connected body that died keeps its frames (the hinge then holds nothing).
      if (connected || !(h.anchor == j.anchor) || !(h.axis == j.axis)) j.framed = false;
    }
    if (h.enableCollision != j.enableCollision) j.dirty = true;
    if (j.dirty) RebuildJoint(j);
    if (j.constraint) j.constraint->SetStep(step_dt_);
    if (j.dirty) continue;
    if (h.useLimits != j.useLimits || !SameLimits(h.limits, j.limits)) ApplyLimits(j);
  }
}

void Simulation::DropConstraint(JointRecord& j) {
  if (j.constraint) {
    dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  if (j.a) std::erase(j.a->joints, &j);
  if (j.b) std::erase(j.b->joints, &j);
  j.a = j.b = nullptr;
}

void Simulation::ApplyLimits(JointRecord& j) {
  const HingeJoint& h = *j.joint;
  j.useLimits = h.useLimits;
  j.limits = h.limits;
  if (!j.constraint) return;
  if (h.useLimits) {
    const btScalar lo = std::min(h.limits.min, h.limits.max) * math::kDegToRad;
    const btScalar hi = std::max(h.limits.min, h.limits.max) * math::kDegToRad;
    // No bounce off the stop (Bullet's relaxation), and half of an overshoot taken back per
    // step rather than a fifth.
    j.constraint->setLimit(lo, hi, 0.9f, 1.0f, 0.0f);
    j.constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.5f, 5);
  } else {
    j.constraint->setLimit(1, -1);  // low above high: free
  }
  j.constraint->getRigidBodyA().activate(true);
  j.constraint->getRigidBodyB().activate(true);
}

void Simulation::RebuildJoint(JointRecord& j) {
  DropConstraint(j);
  HingeJoint& h = *j.joint;
  RigidBody* connected = h.connectedBody.get();
  j.connected = connected;
  j.anchor = h.anchor;
  j.axis = h.axis;
  j.enableCollision = h.enableCollision;

  auto it = body_of_object_.find(&h.sceneObject());
  BodyRecord* a = it == body_of_object_.end() ? nullptr : it->second;
  BodyRecord* b = connected ? connected->record_ : nullptr;
  // Wait (still dirty) until both bodies are made.
  if (!a || !a->rb || a->dirty) return;
  if (connected && (!b || !b->rb || b->dirty)) return;
  j.dirty = false;
  if (a == b) {
    log::Error("hinge on " + h.sceneObject().Path() + " is connected to its own body; it holds nothing");
    return;
  }
  if (!j.framed) {
    const Transform& ta = h.transform();
    btVector3 axis = ToBt(ta.TransformDirection(h.axis));
    if (axis.length2() < 1e-12f) axis = ToBt(ta.right());
    axis.normalize();
    const btTransform frame_world(FrameAbout(axis), ToBt(ta.TransformPoint(h.anchor)));
    j.frameA = PoseOf(ta).inverse() * frame_world;
    j.frameB = connected ? PoseOf(connected->transform()).inverse() * frame_world : frame_world;
    j.framed = true;
    j.toWorld = !connected;
  }
  if (!connected && !j.toWorld) return;  // its connected body has gone: it holds nothing

  const btTransform in_a = a->bodyFromObject.inverse() * j.frameA;
  if (b) {
    const btTransform in_b = b->bodyFromObject.inverse() * j.frameB;
    j.constraint = std::make_unique<LimitedHinge>(*a->rb, *b->rb, in_a, in_b);
  } else {
    j.constraint = std::make_unique<LimitedHinge>(*a->rb, btTypedConstraint::getFixedBody(), in_a, j.frameB);
  }
  j.constraint->setOverrideNumSolverIterations(kHingeIterations);
  ApplyLimits(j);
  dynamics_->addConstraint(j.constraint.get(), !h.enableCollision);
  j.a = a;
  j.b = b;
  a->joints.push_back(&j);
  if (b) b->joints.push_back(&j);
}

}  // namespace furrow::physics
