#pragma once
// The tyre rows that must be solved together with everything else touching a vehicle: bump
// stops, side grip and the grip of wheels held still by their brakes. They run inside Bullet's
// own solver iterations (a subclass of its sequential-impulse solver), so a wheel's side grip
// sees the chassis's contacts, joints and the other wheels, and the friction circle couples
// each wheel's rows at every iteration. Rows act on the chassis only; the ground's part of the
// velocity is folded into each row's target and its reaction applied by hand after the step.
#include <vector>

#include "platform/physics/bullet/bullet.h"

namespace furrow::physics {

// One velocity row on the chassis: J·v toward `target`.
struct TyreRow {
  btVector3 dir{0, 0, 0};  // linear part of J (unit)
  btVector3 rel{0, 0, 0};  // angular part: r × dir, r from the centre of mass to the contact
  btVector3 ang{0, 0, 0};  // I⁻¹·rel, the turn one unit of impulse gives
  btScalar effMass = 0;    // 1 / (J·M⁻¹·Jᵀ)
  btScalar target = 0;     // wanted velocity along the row (ground motion plus corrections)
  btScalar impulse = 0;    // accumulated this step, N·s

  void Set(const btVector3& direction, const btVector3& arm, btScalar inv_mass, const btMatrix3x3& inv_inertia);
};

// The rows of one grounded wheel.
struct WheelRows {
  bool active = false;     // grounded on a dynamic chassis this step
  bool locked = false;     // the brake holds the wheel's spin: a grip row along the wheel too
  TyreRow bump, side, lon;
  btScalar dt = 0;
  btScalar spring = 0;            // N the spring and damper push with (applied before the step)
  btScalar gripF = 0, gripS = 0;  // friction coefficients along and across the wheel
  btScalar rolling = 0;           // impulse along the wheel solved before the step (rolling wheel)
  btScalar lockLo = 0, lockHi = 0;  // what the brake can hold on a locked wheel, N·s along it

  // Tyre load at this point of the solve, N.
  btScalar NormalForce() const { return spring + bump.impulse / dt; }
};

struct TyreRowSet {
  std::vector<WheelRows> wheels;
  void WarmStart(btSolverBody& chassis) const;
  // One Gauss-Seidel pass over every row; returns the squared impulse change (residual).
  btScalar Iterate(btSolverBody& chassis);
};

// Carries a vehicle into Bullet's solver: it has no rows of its own (Bullet's row interface
// cannot express the friction circle), but it makes Bullet hand the chassis to the solver even
// when nothing else touches it, and points the solver at the vehicle's tyre rows.
class TyreConstraint final : public btTypedConstraint {
 public:
  static constexpr int kUserType = 0x74797265;  // "tyre"
  TyreConstraint(btRigidBody& chassis, TyreRowSet& rows);
  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2*) override {}
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }
  TyreRowSet& rows() { return *static_cast<TyreRowSet*>(getUserConstraintPtr()); }
};

ATTRIBUTE_ALIGNED16(class) TyreSolver final : public btSequentialImpulseConstraintSolver {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();

 protected:
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int num_bodies, btPersistentManifold** manifolds,
                                        int num_manifolds, btTypedConstraint** constraints, int num_constraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debug) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int num_bodies,
                                btPersistentManifold** manifolds, int num_manifolds,
                                btTypedConstraint** constraints, int num_constraints,
                                const btContactSolverInfo& info, btIDebugDraw* debug) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int num_bodies,
                                         const btContactSolverInfo& info) override;

 private:
  struct Active {
    TyreRowSet* rows;
    int chassis;  // solver body index
  };
  std::vector<Active> active_;
};

}  // namespace furrow::physics
