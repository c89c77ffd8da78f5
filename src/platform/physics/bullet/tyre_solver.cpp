/*
 * Adds tyre rows to Bullet's sequential-impulse solve. Setup finds the tyre constraints in the
 * group, applies their starting impulses and records each row set with its chassis's solver body
 * index. Every iteration then runs Bullet's own rows first and the tyre rows after, all working on
 * the same solver body, so each sees what the others changed. The accumulated impulses stay in the
 * rows after the solve, while the recorded indices are dropped at finish.
 */
#include "platform/physics/bullet/tyre_solver.h"

#include <algorithm>
#include <cmath>

namespace furrow::physics {

namespace {

// Bullet keeps the step's starting velocity, the external forces' share and the solver's changes
// apart while solving; only their sum is the current velocity.
btVector3 VelocityOf(const btSolverBody& b) {
  return b.m_linearVelocity + b.m_externalForceImpulse + b.m_deltaLinearVelocity;
}
btVector3 SpinOf(const btSolverBody& b) {
  return b.m_angularVelocity + b.m_externalTorqueImpulse + b.m_deltaAngularVelocity;
}

btScalar RowVelocity(const TyreRow& row, const btSolverBody& chassis) {
  return row.dir.dot(VelocityOf(chassis)) + row.rel.dot(SpinOf(chassis));
}

// `row.ang` already contains the inverse inertia, so only the linear part is scaled here.
void Apply(const TyreRow& row, btSolverBody& chassis, btScalar impulse) {
  chassis.internalApplyImpulse(row.dir * chassis.internalGetInvMass(), row.ang, impulse);
}

// The impulse change that would bring the row to its target, unclamped.
btScalar Needed(const TyreRow& row, const btSolverBody& chassis) {
  return (row.target - RowVelocity(row, chassis)) * row.effMass;
}

}  // namespace

void TyreRow::Set(const btVector3& direction, const btVector3& arm, btScalar inv_mass,
                  const btMatrix3x3& inv_inertia) {
  dir = direction;
  rel = arm.cross(direction);
  ang = inv_inertia * rel;
  const btScalar k = inv_mass + rel.dot(ang);
  // A chassis that cannot move gives k = 0; zero effective mass then makes the row ask for no
  // impulse instead of dividing by zero.
  effMass = k > SIMD_EPSILON ? 1 / k : 0;
}

// The rows' impulses already count as accumulated, so the chassis must receive them exactly once,
// before the first Iterate.
void TyreRowSet::WarmStart(btSolverBody& chassis) const {
  for (const WheelRows& w : wheels) {
    if (!w.active) continue;
    Apply(w.bump, chassis, w.bump.impulse);
    Apply(w.side, chassis, w.side.impulse);
    if (w.locked) Apply(w.lon, chassis, w.lon.impulse);
  }
}

btScalar TyreRowSet::Iterate(btSolverBody& chassis) {
  btScalar residual = 0;
  // Limits apply to the accumulated total, not to one change: a bump row at 30 that needs -50 ends
  // at 0, and the chassis gets -30.
  auto change = [&](TyreRow& row, btScalar to) {
    const btScalar delta = to - row.impulse;
    if (delta == 0) return;
    Apply(row, chassis, delta);
    row.impulse = to;
    residual += delta * delta;
  };
  for (WheelRows& w : wheels) {
    if (!w.active) continue;
    // Bump stop: pushes only, never pulls.
    change(w.bump, std::max<btScalar>(0, w.bump.impulse + Needed(w.bump, chassis)));

    // Friction ellipse from the load the tyre carries at this point of the solve.
    const btScalar load = std::max<btScalar>(0, w.NormalForce());
    const btScalar reach_f = w.gripF * load * w.dt;
    const btScalar reach_s = w.gripS * load * w.dt;
    if (w.locked) {
      btScalar lon = std::clamp(w.lon.impulse + Needed(w.lon, chassis), w.lockLo, w.lockHi);
      // Applied before the side row is evaluated, so that `Needed` there sees the chassis as this
      // change leaves it.
      change(w.lon, lon);
      btScalar side = w.side.impulse + Needed(w.side, chassis);
      const btScalar ef = reach_f > 0 ? lon / reach_f : (lon != 0 ? BT_LARGE_FLOAT : 0);
      const btScalar es = reach_s > 0 ? side / reach_s : (side != 0 ? BT_LARGE_FLOAT : 0);
      const btScalar e = ef * ef + es * es;
      if (e > 1) {
        // Shares of 1.2 and 0.9 give e = 2.25 and k = 1/1.5, leaving 0.8 and 0.6, which lies on
        // the ellipse.
        const btScalar k = 1 / std::sqrt(e);
        lon *= k;
        side *= k;
      }
      change(w.lon, lon);
      change(w.side, side);
    } else {
      // The rolling contact has taken its share of the ellipse before the step.
      const btScalar used = reach_f > 0 ? std::min<btScalar>(1, std::fabs(w.rolling) / reach_f) : 1;
      // With 0.6 of the forward reach used, 0.8 of the side reach remains; with no forward reach,
      // `used` is 1 and side grip is zero.
      const btScalar cap = reach_s * std::sqrt(std::max<btScalar>(0, 1 - used * used));
      change(w.side, std::clamp(w.side.impulse + Needed(w.side, chassis), -cap, cap));
    }
  }
  return residual;
}

TyreConstraint::TyreConstraint(btRigidBody& chassis, TyreRowSet& rows)
    : btTypedConstraint(D6_CONSTRAINT_TYPE, chassis) {
  setUserConstraintType(kUserType);
  // Only the pointer is kept, so the row set must outlive the constraint.
  setUserConstraintPtr(&rows);
}

void TyreConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = 0;
  info->nub = 0;
}

btScalar TyreSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int num_bodies,
                                                  btPersistentManifold** manifolds, int num_manifolds,
                                                  btTypedConstraint** constraints, int num_constraints,
                                                  const btContactSolverInfo& info, btIDebugDraw* debug) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, num_bodies, manifolds, num_manifolds, constraints, num_constraints, info, debug);
  active_.clear();
  for (int i = 0; i < num_constraints; ++i) {
    btTypedConstraint* c = constraints[i];
    if (c->getUserConstraintType() != TyreConstraint::kUserType) continue;
    auto* tyre = static_cast<TyreConstraint*>(c);
    // This call may grow the body pool, so an index is stored rather than a reference.
    const int chassis = getOrInitSolverBody(tyre->getRigidBodyA(), info.m_timeStep);
    if (!m_tmpSolverBodyPool[chassis].m_originalBody) continue;  // asleep or fixed: nothing to push
    tyre->rows().WarmStart(m_tmpSolverBodyPool[chassis]);
    active_.push_back({&tyre->rows(), chassis});
  }
  return r;
}

btScalar TyreSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int num_bodies,
                                          btPersistentManifold** manifolds, int num_manifolds,
                                          btTypedConstraint** constraints, int num_constraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debug) {
  btScalar residual = btSequentialImpulseConstraintSolver::solveSingleIteration(
      iteration, bodies, num_bodies, manifolds, num_manifolds, constraints, num_constraints, info, debug);
  for (const Active& a : active_) residual += a.rows->Iterate(m_tmpSolverBodyPool[a.chassis]);
  return residual;
}

btScalar TyreSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int num_bodies,
                                                   const btContactSolverInfo& info) {
  active_.clear();
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, num_bodies, info);
}

}  // namespace furrow::physics
