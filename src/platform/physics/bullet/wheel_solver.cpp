#include "platform/physics/bullet/wheel_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/physics/bullet/ray_hits.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_wheel.h"

namespace furrow::physics {

namespace {

// Below this contact speed (m/s) a tyre that holds is taken to stand still, and the spot it
// stands on becomes its anchor: the grip rows then also pull back what the solver let slip, so
// a parked vehicle does not creep however long it stands.
constexpr btScalar kAnchorSpeed = 0.1f;
// An anchor further away than this (m) is given up rather than pulled back to.
constexpr btScalar kAnchorReach = 0.05f;
// Share of an anchor's offset (and of a bump stop's overshoot) taken back per step.
constexpr btScalar kAnchorGain = 0.2f;
constexpr btScalar kBumpGain = 0.2f;
// Share of last step's row impulses the solver starts from.
constexpr btScalar kWarmStart = 0.9f;
// Gauss-Seidel passes of the rolling contact per step, spread over the sub-steps.
constexpr int kRollingPasses = 4;
constexpr int kMaxSubsteps = 100;
// A wheel spinning faster than this (rad/s) keeps its vehicle awake.
constexpr btScalar kAwakeSpin = 0.5f;
// A row is sliding when it ends this close to its limit.
constexpr btScalar kSaturated = 0.98f;

constexpr btScalar kRadPerSecToRpm = 60.0f / (2.0f * math::kPi);

btScalar Radius(const PhysicsWheel& c) { return std::max(c.radius, 0.01f); }
btScalar Travel(const PhysicsWheel& c) { return std::max(c.suspensionDistance, 0.0f); }
btScalar Inertia(const PhysicsWheel& c) { return std::max(c.inertia(), 1e-4f); }

// Finds the ground under a wheel: the closest solid surface that is not the vehicle itself or
// anything hinged to it. Reads the collider and triangle while Bullet's shape info is valid.
class WheelRay final : public IdentifyingRay {
 public:
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self,
           const std::vector<const btCollisionObject*>& ignored)
      : IdentifyingRay(from, to), self_(self), ignored_(ignored) {}

  bool Wants(const btCollisionObject* object) const override {
    if (object == self_) return false;
    const Proxy* p = ProxyOf(object);
    if (!p || p->kind == ProxyKind::Trigger) return false;
    return std::find(ignored_.begin(), ignored_.end(), object) == ignored_.end();
  }
 private:
  const btCollisionObject* self_;
  const std::vector<const btCollisionObject*>& ignored_;
};

// Spin over sub-steps of one length, from motor torque, bearing damping and brake. The
// bearing is integrated exactly, so the result does not depend on the step length; a brake
// that can stop the wheel within a sub-step locks it for the rest of the step.
struct SpinStep {
  SpinStep() = default;
  SpinStep(const PhysicsWheel& c, btScalar h) {
    const btScalar inertia = Inertia(c);
    const btScalar bearing = std::max(c.wheelDampingRate, 0.0f);
    if (bearing > 1e-6f) {
      free_spin = c.motorTorque / bearing;
      decay = std::exp(-bearing * h / inertia);
    } else {
      push = c.motorTorque * h / inertia;
    }
    brake = std::max(c.brakeTorque, 0.0f) * h / inertia;  // spin the brake can take off
  }
  void Apply(WheelRecord& w) const {
    if (w.locked) return;
    w.omega = decay < 1 ? free_spin + (w.omega - free_spin) * decay : w.omega + push;
    if (brake > 0 && brake >= std::fabs(w.omega)) {
      w.omega = 0;
      w.locked = true;
    } else {
      w.omega -= std::copysign(brake, w.omega);
    }
  }
  btScalar free_spin = 0, decay = 1, push = 0, brake = 0;
};

btScalar AnchorBias(bool anchored, const btVector3& anchor, const btVector3& point, const btVector3& dir,
                    btScalar dt, bool& keep) {
  keep = anchored;
  if (!anchored) return 0;
  const btScalar offset = (point - anchor).dot(dir);
  if (std::fabs(offset) > kAnchorReach) {
    keep = false;
    return 0;
  }
  return -kAnchorGain * offset / dt;
}

}  // namespace

VehicleState::VehicleState(BodyRecord& b) : body(b), marker(std::make_unique<TyreConstraint>(*b.rb, rows)) {}
VehicleState::~VehicleState() = default;

bool WheelSolver::WantsToWake(const BodyRecord& body) const {
  for (const WheelRecord* w : body.wheels) {
    const PhysicsWheel& c = *w->wheel;
    if (c.motorTorque != 0 || c.brakeTorque < w->lastBrake || c.steerAngle != w->lastSteer ||
        std::fabs(w->omega) > kAwakeSpin)
      return true;
  }
  return false;
}

void WheelSolver::CheckGround(BodyRecord& body, WheelRecord& w) {
  const PhysicsWheel& c = *w.wheel;
  const btTransform& chassis = body.rb->getWorldTransform();
  const btVector3 mount = chassis * w.mount;
  const btMatrix3x3 basis = chassis.getBasis() * w.basis;
  const btVector3 up = basis.getColumn(1);
  btVector3 forward = basis.getColumn(2);
  if (c.steerAngle != 0) forward = forward.rotate(up, c.steerAngle * math::kDegToRad);

  const btScalar reach = Travel(c) + Radius(c);
  const btVector3 to = mount - up * reach;
  WheelRay ray(mount, to, body.rb.get(), body.vehicle->ignored);
  world_.rayTest(mount, to, ray);

  w.grounded = false;
  w.groundObject = nullptr;
  w.groundBody = nullptr;
  w.groundCollider = nullptr;
  w.triangle = -1;
  w.length = Travel(c);
  w.springImpulse = 0;
  if (!ray.hasHit()) return;
  btVector3 normal = ray.m_hitNormalWorld.safeNormalize();
  if (normal.dot(up) < 0) normal = -normal;
  btVector3 fwd = forward - normal * forward.dot(normal);
  if (fwd.length2() < 1e-6f) return;  // the wheel faces the surface edge-on: no contact to roll on
  fwd.normalize();

  w.grounded = true;
  w.length = ray.m_closestHitFraction * reach - Radius(c);
  w.point = ray.m_hitPointWorld;
  w.normal = normal;
  w.fwd = fwd;
  w.side = normal.cross(fwd);
  w.arm = w.point - chassis.getOrigin();
  w.groundObject = ray.m_collisionObject;
  w.groundCollider = ray.collider;
  w.triangle = ray.triangle;
  btRigidBody* ground = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
  if (ground && (ground->getInvMass() > 0 || ground->isKinematicObject())) {
    w.groundBody = ground;
    w.groundVelocity = ground->getVelocityInLocalPoint(w.point - ground->getCenterOfMassPosition());
    ground->activate();
  } else {
    w.groundVelocity.setZero();
  }
}

void WheelSolver::PreStep(BodyRecord& body, btScalar dt) {
  VehicleState& vehicle = *body.vehicle;
  btRigidBody& rb = *body.rb;
  vehicle.rows.wheels.resize(body.wheels.size());
  for (WheelRows& r : vehicle.rows.wheels) r.active = false;
  if (!rb.isActive()) {
    if (!WantsToWake(body)) return;
    rb.activate();
  }
  vehicle.ignored.clear();
  for (const JointRecord* j : body.joints) {
    const BodyRecord* other = j->a == &body ? j->b : j->a;
    if (other && other->rb) vehicle.ignored.push_back(other->rb.get());
  }

  const bool dynamic = !rb.isStaticOrKinematicObject() && rb.getInvMass() > 0;
  const btScalar inv_mass = dynamic ? rb.getInvMass() : 0;
  const btMatrix3x3 inv_inertia = dynamic ? rb.getInvInertiaTensorWorld() : btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
  btVector3 lin = rb.getLinearVelocity(), ang = rb.getAngularVelocity();
  const size_t n = body.wheels.size();
  bool keep_awake = false;

  // Ground, springs and dampers.
  btVector3 push_lin(0, 0, 0), push_ang(0, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    WheelRecord& w = *body.wheels[i];
    const PhysicsWheel& c = *w.wheel;
    w.locked = false;
    if (c.motorTorque != 0 || std::fabs(w.omega) > kAwakeSpin) keep_awake = true;
    CheckGround(body, w);
    if (!w.grounded) continue;
    const btVector3 rel = lin + ang.cross(w.arm) - w.groundVelocity;
    const btVector3 arm_n = w.arm.cross(w.normal);
    const btVector3 turn_n = inv_inertia * arm_n;
    const btScalar k_n = inv_mass + arm_n.dot(turn_n);
    const btScalar rest = math::Clamp01(c.targetPosition) * Travel(c);
    const btScalar spring = std::max(c.spring, 0.0f) * (rest - w.length);
    const btScalar damper = std::max(c.damper, 0.0f);
    const btScalar damping = -damper * rel.dot(w.normal) / (1 + damper * dt * k_n);
    w.springImpulse = std::max<btScalar>(0, spring + damping) * dt;
    lin += w.normal * (w.springImpulse * inv_mass);
    ang += turn_n * w.springImpulse;
    push_lin += w.normal * w.springImpulse;
    push_ang += arm_n * w.springImpulse;
  }
  if (keep_awake) rb.activate();

  // Spin and rolling contact, in sub-steps over a prediction of the chassis velocity at the
  // end of the step: Bullet first damps the velocity, then adds the step's forces (gravity
  // among them) inside its solver.
  int substeps = 1;
  const btScalar speed = rb.getLinearVelocity().length();
  for (const WheelRecord* w : body.wheels) {
    const PhysicsWheel& c = *w->wheel;
    substeps = std::max(substeps, speed < c.substep_threshold_ ? c.substeps_below_ : c.substeps_above_);
  }
  substeps = std::min(substeps, kMaxSubsteps);
  const int passes = std::max(1, kRollingPasses / substeps);
  const btScalar h = dt / substeps;
  btVector3 pv = lin * std::pow(1 - rb.getLinearDamping(), dt);
  btVector3 pw = ang * std::pow(1 - rb.getAngularDamping(), dt);
  const btVector3 accel = rb.getTotalForce() * inv_mass;
  const btVector3 alpha = inv_inertia * rb.getTotalTorque();

  struct Rolling {
    SpinStep spin;
    btVector3 arm_f, turn_f;
    btScalar k = 0, cap = 0, radius = 0, spin_per_impulse = 0, step_impulse = 0, total = 0;
  };
  Rolling roll[16];
  std::vector<Rolling> many;
  Rolling* rolls = roll;
  if (n > std::size(roll)) {
    many.resize(n);
    rolls = many.data();
  }
  for (size_t i = 0; i < n; ++i) {
    WheelRecord& w = *body.wheels[i];
    const PhysicsWheel& c = *w.wheel;
    Rolling& r = rolls[i];
    r = Rolling{};
    r.spin = SpinStep(c, h);
    if (!w.grounded) continue;
    r.arm_f = w.arm.cross(w.fwd);
    r.turn_f = inv_inertia * r.arm_f;
    r.radius = Radius(c);
    r.spin_per_impulse = r.radius / Inertia(c);
    r.k = inv_mass + r.arm_f.dot(r.turn_f) + r.radius * r.spin_per_impulse;
    const btScalar load = w.springImpulse / dt + w.lastBump / dt;
    r.cap = std::max(c.forwardGrip, 0.0f) * load * h;
  }
  for (int s = 0; s < substeps; ++s) {
    pv += accel * h;
    pw += alpha * h;
    for (size_t i = 0; i < n; ++i) rolls[i].spin.Apply(*body.wheels[i]);
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        WheelRecord& w = *body.wheels[i];
        Rolling& r = rolls[i];
        if (!w.grounded || w.locked) continue;
        const btScalar ground_speed = (pv + pw.cross(w.arm) - w.groundVelocity).dot(w.fwd);
        const btScalar slip = w.omega * r.radius - ground_speed;
        const btScalar total = std::clamp(r.step_impulse + slip / r.k, -r.cap, r.cap);
        const btScalar delta = total - r.step_impulse;
        r.step_impulse = total;
        pv += w.fwd * (delta * inv_mass);
        pw += r.turn_f * delta;
        w.omega -= delta * r.spin_per_impulse;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      rolls[i].total += rolls[i].step_impulse;
      rolls[i].step_impulse = 0;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const WheelRecord& w = *body.wheels[i];
    if (!w.grounded) continue;
    push_lin += w.fwd * rolls[i].total;
    push_ang += rolls[i].arm_f * rolls[i].total;
  }
  if (dynamic) {
    rb.applyCentralImpulse(push_lin);
    rb.applyTorqueImpulse(push_ang);
  }

  // Tyre rows for the solver.
  for (size_t i = 0; i < n; ++i) {
    WheelRecord& w = *body.wheels[i];
    const PhysicsWheel& c = *w.wheel;
    WheelRows& r = vehicle.rows.wheels[i];
    r.active = dynamic && w.grounded;
    w.rollingImpulse = w.grounded ? rolls[i].total : 0;
    if (!r.active) continue;
    const btScalar radius = Radius(c);
    r.locked = w.locked;
    r.dt = dt;
    r.spring = w.springImpulse / dt;
    r.gripF = std::max(c.forwardGrip, 0.0f);
    r.gripS = std::max(c.sidewaysGrip, 0.0f);
    r.rolling = rolls[i].total;

    // Bump stop: the wheel may come up to the stop within this step but not past it; past it,
    // it is pushed back out.
    const btVector3 up = body.rb->getWorldTransform().getBasis() * w.basis.getColumn(1);
    const btScalar gap = w.length * std::fabs(up.dot(w.normal));
    r.bump.Set(w.normal, w.arm, inv_mass, inv_inertia);
    r.bump.target = w.groundVelocity.dot(w.normal) + (gap >= 0 ? -gap / dt : -kBumpGain * gap / dt);
    r.bump.impulse = w.lastBump * kWarmStart;

    bool keep = false;
    r.side.Set(w.side, w.arm, inv_mass, inv_inertia);
    r.side.target = w.groundVelocity.dot(w.side) + AnchorBias(w.sideAnchored, w.sideAnchor, w.point, w.side, dt, keep);
    w.sideAnchored = keep;
    r.side.impulse = w.lastSide * kWarmStart;

    r.lon.Set(w.fwd, w.arm, inv_mass, inv_inertia);
    r.lon.impulse = 0;
    if (r.locked) {
      r.lon.target = w.groundVelocity.dot(w.fwd) + AnchorBias(w.lonAnchored, w.lonAnchor, w.point, w.fwd, dt, keep);
      w.lonAnchored = keep;
      r.lon.impulse = w.lastLon * kWarmStart;
      // A held wheel passes on the motor's torque and holds against the ground up to the brake's.
      const btScalar brake = std::max(c.brakeTorque, 0.0f);
      r.lockLo = (c.motorTorque - brake) * dt / radius;
      r.lockHi = (c.motorTorque + brake) * dt / radius;
      r.lon.impulse = std::clamp(r.lon.impulse, r.lockLo, r.lockHi);
    } else {
      w.lonAnchored = false;
    }
  }
  vehicle.stepped = true;
}

void WheelSolver::PostStep(BodyRecord& body, btScalar dt) {
  VehicleState& vehicle = *body.vehicle;
  if (!vehicle.stepped) return;
  vehicle.stepped = false;
  const btRigidBody& rb = *body.rb;
  // When the vehicle fell asleep in this step Bullet did not solve its island: the rows hold
  // only their warm start, so the loads and anchors of the step before stand.
  const bool solved = rb.isActive();
  for (size_t i = 0; i < body.wheels.size(); ++i) {
    WheelRecord& w = *body.wheels[i];
    PhysicsWheel& c = *w.wheel;
    const WheelRows& r = vehicle.rows.wheels[i];
    const btScalar radius = Radius(c);

    btVector3 rel(0, 0, 0);
    if (w.grounded) rel = rb.getVelocityInLocalPoint(w.arm) - w.groundVelocity;
    const btScalar ground_speed = rel.dot(w.fwd);

    // Saturation of the rows: a sliding tyre gives up its anchors.
    if (!solved) {
      // (nothing moved: keep what the last solved step found)
    } else if (r.active) {
      w.sideSliding = w.lonSliding = false;
      const btScalar load = std::max<btScalar>(0, r.NormalForce());
      const btScalar reach_f = r.gripF * load * dt, reach_s = r.gripS * load * dt;
      if (r.locked) {
        const btScalar ef = reach_f > 0 ? r.lon.impulse / reach_f : 1;
        const btScalar es = reach_s > 0 ? r.side.impulse / reach_s : 1;
        const bool ellipse = ef * ef + es * es >= kSaturated * kSaturated;
        const bool brake_slips = r.lon.impulse <= r.lockLo + 1e-6f || r.lon.impulse >= r.lockHi - 1e-6f;
        w.sideSliding = ellipse;
        w.lonSliding = ellipse || brake_slips;
        // The brake is not holding the wheel: it turns with the ground, the brake dragging.
        if (brake_slips && !ellipse) w.omega = ground_speed / radius;
      } else {
        const btScalar used = reach_f > 0 ? std::min<btScalar>(1, std::fabs(r.rolling) / reach_f) : 1;
        const btScalar cap = reach_s * std::sqrt(std::max<btScalar>(0, 1 - used * used));
        w.sideSliding = std::fabs(r.side.impulse) >= kSaturated * cap;
      }
      w.lastBump = r.bump.impulse;
      w.lastSide = r.side.impulse;
      w.lastLon = r.locked ? r.lon.impulse : 0;
    } else {
      w.sideSliding = w.lonSliding = false;
      w.lastBump = w.lastSide = w.lastLon = 0;
    }

    // Anchors: only on ground that stays put, while the tyre stands still.
    const btScalar tangent_speed = (rel - w.normal * rel.dot(w.normal)).length();
    const bool still = w.grounded && !w.groundBody && tangent_speed < kAnchorSpeed && solved;
    if (still && !w.sideSliding) {
      if (!w.sideAnchored) w.sideAnchor = w.point;
      w.sideAnchored = true;
    } else {
      w.sideAnchored = false;
    }
    if (still && w.locked && !w.lonSliding) {
      if (!w.lonAnchored) w.lonAnchor = w.point;
      w.lonAnchored = true;
    } else {
      w.lonAnchored = false;
    }

    // What the tyre pushed into moving ground goes back into it.
    if (w.groundBody && w.groundBody->getInvMass() > 0 && r.active) {
      const btVector3 j = w.normal * (w.springImpulse + r.bump.impulse) + w.side * r.side.impulse +
                          w.fwd * (w.rollingImpulse + (r.locked ? r.lon.impulse : 0));
      w.groundBody->applyImpulse(-j, w.point - w.groundBody->getCenterOfMassPosition());
    }

    // Readings.
    c.rpm_ = static_cast<float>(w.omega * kRadPerSecToRpm);
    c.grounded_ = w.grounded;
    c.locked_ = w.locked;
    c.suspension_length_ = static_cast<float>(w.length);
    if (solved) c.normal_force_ = w.grounded ? static_cast<float>((w.springImpulse + (r.active ? r.bump.impulse : 0)) / dt) : 0;
    c.forward_slip_ = w.grounded ? static_cast<float>(w.omega * radius - ground_speed) : 0;
    c.sideways_slip_ = w.grounded ? static_cast<float>(rel.dot(w.side)) : 0;
    c.spin_degrees_ = std::fmod(c.spin_degrees_ + static_cast<float>(w.omega * dt) * math::kRadToDeg, 360.0f);
    c.applied_steer_ = c.steerAngle;
    if (w.grounded) {
      c.ground_point_ = FromBt(w.point);
      c.ground_normal_ = FromBt(w.normal);
      Collider* hit = w.groundCollider ? w.groundCollider->collider : nullptr;
      if (c.ground_collider_.get() != hit) c.ground_collider_ = hit;
      c.ground_triangle_ = w.triangle;
    } else {
      c.ground_point_ = c.ground_normal_ = Vector3::Zero();
      c.ground_collider_.reset();
      c.ground_triangle_ = -1;
    }
    w.lastBrake = c.brakeTorque;
    w.lastSteer = c.steerAngle;
  }
}

}  // namespace furrow::physics
