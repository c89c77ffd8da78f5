#pragma once
// Bullet's hinge with limits that do not overshoot. Bullet only pushes back once a hinge is
// past its limit, so a trailer swinging into its ±60° stop at speed goes a few degrees past it
// before coming back. This hinge also looks ahead: near a limit (closer than this step's turn
// plus a margin for what forces add during the step), an extra one-sided row lets it come up to
// the limit and no further.
#include "platform/physics/bullet/bullet.h"

namespace furrow::physics {

ATTRIBUTE_ALIGNED16(class) LimitedHinge final : public btHingeConstraint {
 public:
  BT_DECLARE_ALIGNED_ALLOCATOR();
  using btHingeConstraint::btHingeConstraint;

  void SetStep(btScalar dt) { dt_ = dt; }
  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;

 private:
  btVector3 Axis();
  btScalar dt_ = 0.02f;
  bool near_upper_ = false, near_lower_ = false;
  btScalar angle_ = 0;  // radians, at the start of the step
};

}  // namespace furrow::physics
