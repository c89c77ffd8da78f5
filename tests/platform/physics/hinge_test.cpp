// Hinge joints: limits hold, the hinge is made and removed at run time, a hinge to the world.
#include <algorithm>

#include "physics_fixture.h"

namespace furrow::test {
namespace {

class HingeTest : public PhysicsTest {
 protected:
  // A fixed (kinematic) drawbar at the origin and a trailer 2.5 m behind it, hitched at the
  // drawbar's end by a vertical hinge limited to ±60°; no gravity.
  void SetUpHitch() {
    tractor_ = &Box("Tractor", {0, 0, 0}, {1, 1, 2}, 1000);
    tractor_->GetComponent<RigidBody>()->isKinematic = true;
    trailer_ = &Box("Trailer", {0, 0, -2.5f}, {1, 1, 2}, 500);
    trailer_body_ = trailer_->GetComponent<RigidBody>();
    trailer_body_->useGravity = false;
    hinge_ = &trailer_->AddComponent<HingeJoint>();
    // Fields set after adding, as the hitching code does: the hinge is made at the next step.
    hinge_->connectedBody = tractor_->GetComponent<RigidBody>();
    hinge_->anchor = {0, 0, 1.25f};  // 1.25 ahead of the trailer's centre: (0, 0, -1.25)
    hinge_->axis = {0, 1, 0};
    hinge_->useLimits = true;
    hinge_->limits.min = -60;
    hinge_->limits.max = 60;
  }
  // Turns the trailer about y with `torque` N·m for `seconds`; returns the widest angle seen.
  float Swing(float torque, float seconds) {
    float widest = 0;
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      trailer_body_->AddTorque({0, torque, 0});
      world.RunFrame(0.02f);
      if (std::fabs(hinge_->angle()) > std::fabs(widest)) widest = hinge_->angle();
    }
    return widest;
  }
  Vector3 Pivot() const { return trailer_->transform().TransformPoint({0, 0, 1.25f}); }

  SceneObject* tractor_ = nullptr;
  SceneObject* trailer_ = nullptr;
  RigidBody* trailer_body_ = nullptr;
  HingeJoint* hinge_ = nullptr;
};

TEST_F(HingeTest, KeepsItsAngleWithinTheLimits) {
  SetUpHitch();
  Run(0.02f);
  EXPECT_NEAR(hinge_->angle(), 0, 0.01f);
  struct Case {
    float torque;
    float limit;
  } cases[] = {{4000, 60}, {-4000, -60}, {20000, 60}, {-20000, -60}, {60000, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torque);
    const float widest = Swing(c.torque, 2);
    EXPECT_LE(std::fabs(widest), 60.5f);
    EXPECT_NEAR(hinge_->angle(), c.limit, 1.5f);  // pressed against the limit
    // The trailer turned about the pivot, which stayed at the drawbar.
    EXPECT_LT(Vector3::Distance(Pivot(), {0, 0, -1.25f}), 0.02f);
    EXPECT_LT(Vector3::Angle(trailer_->transform().up(), Vector3::Up()), 0.5f);
  }
  // The trailer turned the way the angle says: +60 is a turn of +z toward +x.
  Swing(4000, 2);
  EXPECT_GT(trailer_->transform().forward().x, 0.8f);
}

TEST_F(HingeTest, RemovedHingeLetsGoAndANewOneHoldsFromWhereItIsMade) {
  SetUpHitch();
  Swing(4000, 1);
  world.Destroy(*hinge_);
  hinge_ = nullptr;
  Run(0.02f);
  // Free: the torque spins it up past the old limit.
  for (int i = 0; i < 25; ++i) {
    trailer_body_->AddTorque({0, 4000, 0});
    world.RunFrame(0.02f);
  }
  EXPECT_GT(trailer_body_->angularVelocity().y, 5.0f);
  trailer_body_->SetVelocity({0, 0, 0});
  trailer_body_->SetAngularVelocity({0, 0, 0});
  trailer_->transform().SetPositionAndRotation({0, 0, -2.5f}, Quaternion::Euler(0, 20, 0));
  Run(0.02f);
  HingeJoint& again = trailer_->AddComponent<HingeJoint>();
  again.connectedBody = tractor_->GetComponent<RigidBody>();
  again.anchor = {0, 0, 1.25f};
  again.axis = {0, 1, 0};
  again.useLimits = true;
  again.limits.min = -10;
  again.limits.max = 10;
  hinge_ = &again;
  Run(0.02f);
  EXPECT_NEAR(again.angle(), 0, 0.05f);  // its zero is the pose it was made in
  EXPECT_NEAR(Swing(-4000, 2), -10, 1.5f);
  EXPECT_NEAR(trailer_->transform().eulerAngles().y, 10, 2.0f);
}

TEST_F(HingeTest, HingeToTheWorldSwingsUnderGravity) {
  SceneObject& gate = Box("Gate", {1, 0, 0}, {2, 0.2f, 0.2f}, 10);
  gate.GetComponent<RigidBody>()->angularDrag = 1;
  gate.GetComponent<RigidBody>()->drag = 1;
  HingeJoint& hinge = gate.AddComponent<HingeJoint>();
  hinge.anchor = {-1, 0, 0};  // at the world origin
  hinge.axis = {0, 0, 1};
  float lowest = 0;
  for (int i = 0; i < 500; ++i) {
    world.RunFrame(0.02f);
    // It hangs from the origin all the way.
    ASSERT_LT(Vector3::Distance(gate.transform().TransformPoint({-1, 0, 0}), Vector3::Zero()), 0.02f) << i;
    lowest = std::min(lowest, gate.transform().position().y);
  }
  EXPECT_NEAR(lowest, -1.0f, 0.02f);
  EXPECT_NEAR(gate.transform().position().y, -1.0f, 0.05f);  // settled hanging down
}

TEST_F(HingeTest, HingeWhoseConnectedBodyIsDestroyedHoldsNothing) {
  SetUpHitch();
  trailer_body_->useGravity = true;
  Run(0.1f);
  world.Destroy(*tractor_);
  Run(1);
  EXPECT_LT(trailer_->transform().position().y, -4.0f);  // dropped, not pinned in the air
  EXPECT_FLOAT_EQ(hinge_->angle(), 0);
}

}  // namespace
}  // namespace furrow::test
