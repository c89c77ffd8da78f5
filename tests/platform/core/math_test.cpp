// Engine maths: the rotation convention the game's formulas rely on, and the helpers.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"

namespace furrow::test {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, TurningSensesOfTheConvention) {
  // About y, +z turns toward +x; about x, +z turns toward -y (pitch down); about z, +x toward +y.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
}

TEST(Rotation, OrbitOffsetMatchesTheCameraFormula) {
  // The orbit camera's offset: (0, 0, -d) turned by pitch θ about x, then yaw φ about y, is
  // (-d cosθ sinφ, d sinθ, -d cosθ cosφ): a positive pitch puts the camera above.
  const float d = 6, theta = 25, phi = 40;
  const Vector3 offset = Quaternion::Euler(theta, phi, 0) * Vector3(0, 0, -d);
  const float t = theta * math::kDegToRad, p = phi * math::kDegToRad;
  ExpectNear(offset, {-d * std::cos(t) * std::sin(p), d * std::sin(t), -d * std::cos(t) * std::cos(p)});
}

TEST(Rotation, ImageRotationAboutZIsClockwiseForNegativeAngles) {
  // The steering wheel image turns by (0, 0, -angle): a positive wheel angle turns it clockwise,
  // taking its top (+y) toward +x.
  const Vector3 top = Quaternion::Euler(0, 0, -30) * Vector3::Up();
  EXPECT_GT(top.x, 0.4f);
  EXPECT_GT(top.y, 0.8f);
}

TEST(Rotation, DashboardNeedleSweepsFromLowerLeftOverTheTopToLowerRight) {
  // A needle drawn along +x turned by (0, 0, a): 225° at 0 rpm, 90° at half, 315° at the limit.
  const float h = std::sqrt(0.5f);
  ExpectNear(Quaternion::Euler(0, 0, 225) * Vector3::Right(), {-h, -h, 0});
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), {0, 1, 0});
  ExpectNear(Quaternion::Euler(0, 0, 315) * Vector3::Right(), {h, -h, 0});
}

TEST(Rotation, EulerAnglesRoundTripIn0To360) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 0, 0}, {0, 270, 0}, {45, 135, 300}, {0, 0, 0}, {89, 10, 0}};
  for (Vector3 e : cases) {
    const Vector3 back = Quaternion::Euler(e).EulerAngles();
    ExpectNear(Quaternion::Euler(back) * Vector3(1, 2, 3), Quaternion::Euler(e) * Vector3(1, 2, 3), 1e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(Quaternion::Euler(350, 0, 0).EulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAtTheTarget) {
  const Vector3 dir = Vector3(3, 1, -2).Normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  ExpectNear(q * Vector3::Forward(), dir);
  EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);  // no roll
}

TEST(Scalars, MoveTowardsStopsExactlyAtTheTarget) {
  EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.1f, 0.0f, 0.3f), 0.0f);
  EXPECT_FLOAT_EQ(math::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(math::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
}

TEST(Scalars, RoundHalfEven) {
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2},
                                         {2.4f, 2}, {2.6f, 3}, {18.64113f, 19}, {99.5f, 100}};
  for (auto [v, expected] : cases) EXPECT_EQ(math::RoundHalfEven(v), expected) << v;
}

TEST(Scalars, SmoothDampFollowsTheWrittenFormulaAndNeverOvershoots) {
  // One step by hand: T = 0.05, dt = 0.02, from 0 toward 10 at rest.
  float v = 0;
  const float r = math::SmoothDamp(0, 10, v, 0.05f, 0.02f);
  const float omega = 2 / 0.05f, x = omega * 0.02f;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float delta = -10, k = (0 + omega * delta) * 0.02f;
  EXPECT_NEAR(r, 10 + (delta + k) * e, 1e-5f);
  EXPECT_NEAR(v, (0 - omega * k) * e, 1e-4f);
  float c = 0;
  v = 0;
  for (int i = 0; i < 500; ++i) {
    c = math::SmoothDamp(c, 10, v, 0.05f, 0.02f);
    ASSERT_LE(c, 10.0f);
  }
  EXPECT_FLOAT_EQ(c, 10.0f);
}

TEST(Scalars, SmoothStepPingPongRepeat) {
  EXPECT_FLOAT_EQ(math::SmoothStep(0, 10, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(math::SmoothStep(0, 10, 0.25f), 10 * 0.25f * 0.25f * (3 - 0.5f));
  EXPECT_FLOAT_EQ(math::SmoothStep(0, 10, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(math::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(math::PingPong(5.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(math::Repeat(-1.0f, 360.0f), 359.0f);
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20.0f);
}

TEST(RandomSource, SameSeedSameSequenceAndRangesHold) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(x, b.Range(-2.0f, 3.0f));
    differs |= x != c.Range(-2.0f, 3.0f);
    EXPECT_GE(x, -2.0f);
    EXPECT_LE(x, 3.0f);
    const int n = a.Range(0, 4);
    b.Range(0, 4);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 4);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace furrow::test
