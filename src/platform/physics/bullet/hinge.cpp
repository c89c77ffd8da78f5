#include "platform/physics/bullet/hinge.h"

namespace furrow::physics {

namespace {
// How close to a limit the look-ahead row is kept on whatever the turn rate, radians (5°).
constexpr btScalar kNearLimit = 0.087f;
}  // namespace

btVector3 LimitedHinge::Axis() {
  return getRigidBodyA().getCenterOfMassTransform().getBasis() * getAFrame().getBasis().getColumn(2);
}

void LimitedHinge::getInfo1(btConstraintInfo1* info) {
  btHingeConstraint::getInfo1(info);
  near_upper_ = near_lower_ = false;
  if (!hasLimit() || getSolveLimit()) return;  // no limits, or Bullet's own row is on
  angle_ = getHingeAngle();
  const btScalar rate = (getRigidBodyA().getAngularVelocity() - getRigidBodyB().getAngularVelocity()).dot(Axis());
  near_upper_ = getUpperLimit() - angle_ < btMax<btScalar>(rate, 0) * dt_ + kNearLimit;
  near_lower_ = angle_ - getLowerLimit() < btMax<btScalar>(-rate, 0) * dt_ + kNearLimit;
  const int extra = int(near_upper_) + int(near_lower_);
  info->m_numConstraintRows += extra;
  info->nub -= extra;
}

void LimitedHinge::getInfo2(btConstraintInfo2* info) {
  btConstraintInfo1 base;
  btHingeConstraint::getInfo1(&base);  // the rows Bullet fills before ours
  btHingeConstraint::getInfo2(info);
  int row = base.m_numConstraintRows;
  const btVector3 axis = Axis();
  // The relative turn rate may be no more than what reaches the limit at the end of the step.
  auto add = [&](btScalar room, bool upper) {
    const int at = row++ * info->rowskip;
    for (int i = 0; i < 3; ++i) {
      info->m_J1angularAxis[at + i] = axis[i];
      info->m_J2angularAxis[at + i] = -axis[i];
    }
    info->m_constraintError[at] = room * info->fps;
    info->m_lowerLimit[at] = upper ? -SIMD_INFINITY : 0;
    info->m_upperLimit[at] = upper ? 0 : SIMD_INFINITY;
  };
  if (near_upper_) add(getUpperLimit() - angle_, true);
  if (near_lower_) add(getLowerLimit() - angle_, false);
}

}  // namespace furrow::physics
