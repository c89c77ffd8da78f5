// The physics wheel on the test vehicle (1500 kg, wheels of radius 0.4 m and 20 kg), through
// the frame loop on the mesh ground: holding on slopes, sliding where grip runs out, driving,
// spin in the air at any step rate, rpm against ground speed, wheel spin, a heavy machine on
// its bump stops, and high speed over the mesh.
#include <algorithm>

#include "physics_fixture.h"
#include "platform/math/scalar.h"

namespace furrow::test {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kToRpm = 60.0f / (2 * math::kPi);

class WheelTest : public PhysicsTest {
 protected:
  // The mesh ground tilted by `slope` degrees (downhill toward its +z) and the test vehicle
  // just above it, heading `heading` degrees from downhill; sleeping off, so what holds it is
  // the tyres and not the solver's rest.
  SceneObject& Park(float slope, float heading) {
    const Quaternion ground = Quaternion::Euler(slope, 0, 0);
    MeshGround(ground);
    SceneObject& v = Instantiate("TestVehicle", ground * Vector3{0, 0.62f, 0}, ground * Quaternion::Euler(0, heading, 0));
    v.GetComponent<RigidBody>()->sleepThreshold = 0;
    downhill_ = ground * Vector3::Forward();
    return v;
  }
  static std::vector<PhysicsWheel*> Wheels(SceneObject& v) {
    std::vector<PhysicsWheel*> wheels;
    v.GetComponentsInChildren(wheels);
    return wheels;
  }
  static void Set(SceneObject& v, float motor, float brake, float steer = 0) {
    for (PhysicsWheel* w : Wheels(v)) {
      w->motorTorque = motor;
      w->brakeTorque = brake;
      w->steerAngle = w->transform().localPosition().z > 0 ? steer : 0;
    }
  }
  static float ForwardSpeed(SceneObject& v) {
    return Vector3::Dot(v.GetComponent<RigidBody>()->velocity(), v.transform().forward());
  }
  // The wheel's ground speed along its rolling direction at its contact point.
  static float ContactSpeed(SceneObject& v, const PhysicsWheel& w) {
    const Vector3 rolling = w.transform().rotation() * Quaternion::AngleAxis(w.steerAngle, Vector3::Up()) * Vector3::Forward();
    return Vector3::Dot(v.GetComponent<RigidBody>()->GetPointVelocity(w.groundPoint()), rolling);
  }

  Vector3 downhill_;
};

TEST_F(WheelTest, BrakedVehicleHoldsOnSlopes) {
  struct Case {
    float slope, heading, brake, limit;  // degrees, degrees, N·m per wheel, m of drift in 60 s
  } cases[] = {
      {0, 0, 500, 0.01f},    {0, 90, 500, 0.01f},     {8, 0, 500, 0.001f},     {8, 90, 500, 0.001f},
      {8, 180, 7500, 0.001f}, {15, 0, 7500, 0.001f},  {15, 90, 7500, 0.001f},  {15, 180, 500, 0.001f},
      {15, 45, 7500, 0.001f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slope << "° heading " << c.heading << "°, brake " << c.brake);
    SceneObject& v = Park(c.slope, c.heading);
    Set(v, 0, c.brake);
    Run(3);  // settles on its springs
    const Vector3 start = v.transform().position();
    Run(60);
    EXPECT_LT(Vector3::Distance(v.transform().position(), start), c.limit);
    for (PhysicsWheel* w : Wheels(v)) {
      EXPECT_TRUE(w->isGrounded());
      EXPECT_NEAR(w->rpm(), 0, 0.01f);
    }
    world.DestroyAllExceptPersistent();
  }
}

TEST_F(WheelTest, WithLittleGripABrakedVehicleSlidesAtTheFrictionLimitedRate) {
  struct Case {
    float slope, heading, grip;
  } cases[] = {{8, 0, 0.1f}, {8, 90, 0.1f}, {15, 0, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slope << "° heading " << c.heading << "°, grip " << c.grip);
    SceneObject& v = Park(c.slope, c.heading);
    Set(v, 0, 7500);
    for (PhysicsWheel* w : Wheels(v)) w->forwardGrip = w->sidewaysGrip = c.grip;
    Run(1);
    RigidBody& body = *v.GetComponent<RigidBody>();
    const float v1 = Vector3::Dot(body.velocity(), downhill_);
    Run(2);
    const float v2 = Vector3::Dot(body.velocity(), downhill_);
    const float theta = c.slope * math::kDegToRad;
    const float expected = 9.81f * (std::sin(theta) - c.grip * std::cos(theta));
    EXPECT_NEAR((v2 - v1) / 2, expected, 0.1f * expected);
    world.DestroyAllExceptPersistent();
  }
}

TEST_F(WheelTest, ReleasedOnASlopeWithThrottleItDrivesUphill) {
  SceneObject& v = Park(8, 180);  // facing uphill
  Set(v, 0, 500);
  Run(2);
  const Vector3 start = v.transform().position();
  Set(v, 400, 0);
  Run(5);
  const float climbed = -Vector3::Dot(v.transform().position() - start, downhill_);
  EXPECT_GT(climbed, 5.0f);
  EXPECT_GT(ForwardSpeed(v), 1.5f);
  for (PhysicsWheel* w : Wheels(v)) EXPECT_GT(w->rpm(), 0);
}

TEST_F(WheelTest, HeavyMachineNeverSinksBelowItsBumpStops) {
  MeshGround();
  SceneObject& v = Instantiate("TestVehicle", {0, 0.62f, 0});
  RigidBody& body = *v.GetComponent<RigidBody>();
  body.mass = 10000;  // the springs alone carry a little under half of it
  body.sleepThreshold = 0;
  Set(v, 0, 500);
  float lowest = 1;
  for (int i = 0; i < 250; ++i) {
    world.RunFrame(0.02f);
    for (PhysicsWheel* w : Wheels(v)) lowest = std::min(lowest, w->suspensionLength());
  }
  EXPECT_GE(lowest, -0.002f);
  for (PhysicsWheel* w : Wheels(v)) {
    EXPECT_NEAR(w->suspensionLength(), 0, 0.01f);  // resting on the stop
    EXPECT_NEAR(w->normalForce(), 10000 * 9.81f / 4, 1000);
  }
  EXPECT_LT(body.velocity().Length(), 0.01f);
  // Asleep, it keeps reading what it stands on.
  body.sleepThreshold = 0.005f;
  Run(4);
  EXPECT_TRUE(body.IsSleeping());
  for (PhysicsWheel* w : Wheels(v)) {
    EXPECT_NEAR(w->suspensionLength(), 0, 0.01f);
    EXPECT_NEAR(w->normalForce(), 10000 * 9.81f / 4, 1000);
  }
}

TEST_F(WheelTest, SpinInTheAirFollowsTorqueOverInertiaAtAnyStepRate) {
  struct Case {
    float rate;     // physics steps per second
    float bearing;  // N·m·s
  } cases[] = {{50, 0}, {200, 0}, {50, 0.25f}, {200, 0.25f}};
  constexpr float kTorque = 100, kSeconds = 2;
  const float inertia = 0.5f * 20 * kRadius * kRadius;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, bearing " << c.bearing);
    world.clock().fixedDeltaTime = 1 / c.rate;
    SceneObject& v = Instantiate("TestVehicle", {0, 100, 0});
    v.GetComponent<RigidBody>()->useGravity = false;
    PhysicsWheel& wheel = *Wheels(v)[0];
    wheel.wheelDampingRate = c.bearing;
    EXPECT_NEAR(wheel.inertia(), inertia, 1e-6f);
    wheel.motorTorque = kTorque;
    Run(kSeconds);
    const float omega = c.bearing > 0 ? kTorque / c.bearing * (1 - std::exp(-c.bearing * kSeconds / inertia))
                                      : kTorque * kSeconds / inertia;
    EXPECT_FALSE(wheel.isGrounded());
    EXPECT_NEAR(wheel.rpm(), omega * kToRpm, omega * kToRpm * 1e-3f);
    for (PhysicsWheel* other : Wheels(v)) {
      if (other == &wheel) continue;
      EXPECT_EQ(other->rpm(), 0);
    }
    // A brake slows the wheel to a stop and holds it there, never turning it backwards.
    wheel.motorTorque = 0;
    wheel.brakeTorque = 50;
    const float stop_after = omega * inertia / 50;  // seconds (a little less with the bearing)
    Run(stop_after + 0.5f);
    EXPECT_EQ(wheel.rpm(), 0);
    EXPECT_TRUE(wheel.isLocked());
    world.DestroyAllExceptPersistent();
  }
}

TEST_F(WheelTest, DrivenFreeAndSteeredWheelsTurnAtGroundSpeed) {
  MeshGround();
  SceneObject& v = Instantiate("TestVehicle", {0, 0.62f, -150});
  Run(1);
  Set(v, 150, 0);
  const float inertia = 0.5f * 20 * kRadius * kRadius;
  int checked = 0;
  auto check_rolling = [&] {
    for (PhysicsWheel* w : Wheels(v)) {
      const float ground_rpm = ContactSpeed(v, *w) / kRadius * kToRpm;
      ASSERT_TRUE(w->isGrounded());
      EXPECT_NEAR(w->rpm(), ground_rpm, 0.05f * std::fabs(ground_rpm) + 0.5f) << w->sceneObject().name;
      ++checked;
    }
  };
  for (int i = 0; i < 300; ++i) {  // driven: 6 s
    world.RunFrame(0.02f);
    if (i > 25) check_rolling();
  }
  // 600 N·m through four wheels of 0.4 m on 1500 kg, plus the wheels' own inertia.
  const float accel = 4 * 150 / kRadius / (1500 + 4 * inertia / (kRadius * kRadius));
  EXPECT_NEAR(ForwardSpeed(v), accel * 6, 0.05f * accel * 6);
  Set(v, 0, 0, 10);  // coasting, front wheels steered
  for (int i = 0; i < 150; ++i) {
    world.RunFrame(0.02f);
    check_rolling();
  }
  Set(v, 0, 0, -10);
  for (int i = 0; i < 150; ++i) {
    world.RunFrame(0.02f);
    check_rolling();
  }
  EXPECT_GT(checked, 2000);
}

TEST_F(WheelTest, TorqueBeyondGripSpinsTheWheels) {
  MeshGround();
  SceneObject& v = Instantiate("TestVehicle", {0, 0.62f, 0});
  Run(1);
  Set(v, 3000, 0);  // twice what μ·N·r can pass to the ground
  Run(1);
  for (PhysicsWheel* w : Wheels(v)) {
    const float ground_rpm = ContactSpeed(v, *w) / kRadius * kToRpm;
    EXPECT_GT(w->rpm(), 2 * ground_rpm) << w->sceneObject().name;
    EXPECT_GT(w->forwardSlip(), 1.0f);
  }
  // The ground still takes what grip allows: close to μ·g.
  EXPECT_NEAR(ForwardSpeed(v), 9.81f * 1.0f, 1.5f);
}

TEST_F(WheelTest, AtThirtyMetresASecondOverTheMeshNoWheelSinksOrJitters) {
  struct Case {
    const char* name;
    int substeps;
    float steer;
  } cases[] = {{"one step", 1, 0}, {"twenty sub-steps", 20, 0}, {"steered into a long bend", 20, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshGround();
    SceneObject& v = Instantiate("TestVehicle", {0, 0.62f, -180});
    RigidBody& body = *v.GetComponent<RigidBody>();
    for (PhysicsWheel* w : Wheels(v)) w->ConfigureVehicleSubsteps(5, c.substeps, c.substeps);
    Run(1);
    const float rest = Wheels(v)[0]->suspensionLength();
    body.SetVelocity(v.transform().forward() * 30);
    Set(v, 60, 0, c.steer);  // about what rolling at 30 m/s needs to keep going
    Run(1);                  // the wheels take up the speed
    std::vector<float> last;
    for (int i = 0; i < 300; ++i) {
      world.RunFrame(0.02f);
      ASSERT_TRUE(IsFinite(v.transform().position()) && IsFinite(body.velocity()) && IsFinite(body.angularVelocity()));
      ASSERT_GT(ForwardSpeed(v), 25);
      EXPECT_LT(std::fabs(body.velocity().y), 0.05f) << i;
      std::vector<float> now;
      for (PhysicsWheel* w : Wheels(v)) {
        ASSERT_TRUE(std::isfinite(w->rpm()) && std::isfinite(w->suspensionLength()));
        ASSERT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->suspensionLength(), rest, 0.03f);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_GT(p.y, kRadius - 0.01f);  // never into the ground
        now.push_back(w->suspensionLength());
      }
      for (size_t k = 0; k < last.size(); ++k) EXPECT_LT(std::fabs(now[k] - last[k]), 0.005f);
      last = now;
    }
    world.DestroyAllExceptPersistent();
  }
}

TEST_F(WheelTest, TractorAndTrailerParkedOnASlopeHold) {
  const Quaternion ground = Quaternion::Euler(8, 0, 0);
  MeshGround(ground);
  SceneObject& tractor = Instantiate("TestVehicle", ground * Vector3{0, 0.62f, 0}, ground * Quaternion::Euler(0, 180, 0));
  SceneObject& trailer = Instantiate("TestVehicle", ground * Vector3{0, 0.62f, 5.5f}, ground * Quaternion::Euler(0, 180, 0));
  trailer.GetComponent<RigidBody>()->mass = 2000;
  for (SceneObject* o : {&tractor, &trailer}) o->GetComponent<RigidBody>()->sleepThreshold = 0;
  HingeJoint& hitch = trailer.AddComponent<HingeJoint>();
  hitch.connectedBody = tractor.GetComponent<RigidBody>();
  hitch.anchor = {0, 0, 2.75f};
  hitch.axis = {0, 1, 0};
  hitch.useLimits = true;
  hitch.limits.min = -60;
  hitch.limits.max = 60;
  Set(tractor, 0, 7500);
  Set(trailer, 0, 500);  // a parked trailer holds every wheel at its own brake
  Run(3);
  const Vector3 start = trailer.transform().position();
  Run(60);
  EXPECT_LT(Vector3::Distance(trailer.transform().position(), start), 0.001f);
  EXPECT_LE(std::fabs(hitch.angle()), 60.5f);
}

TEST_F(WheelTest, SameSceneSameResult) {
  auto drive = [](World& world, PhysicsWorld& physics) {
    (void)physics;
    world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets");
    world.scenes().Instantiate("TestMeshGround");
    SceneObject* v = world.scenes().Instantiate("TestVehicle");
    v->transform().SetPosition({0, 0.62f, 0});
    std::vector<PhysicsWheel*> wheels;
    v->GetComponentsInChildren(wheels);
    for (int i = 0; i < 400; ++i) {
      for (PhysicsWheel* w : wheels) {
        w->motorTorque = i < 200 ? 300 : 0;
        w->brakeTorque = i < 300 ? 0 : 2000;
        w->steerAngle = w->transform().localPosition().z > 0 ? 15 * std::sin(i * 0.05f) : 0;
      }
      world.RunFrame(0.02f);
    }
    return std::make_pair(v->transform().position(), wheels[0]->rpm());
  };
  World first;
  PhysicsWorld first_physics(first);
  World second;
  PhysicsWorld second_physics(second);
  const auto a = drive(first, first_physics);
  const auto b = drive(second, second_physics);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_GT(a.first.Length(), 10);  // it did drive somewhere
}

}  // namespace
}  // namespace furrow::test

namespace furrow::test {
namespace {

// Wheels find the ground by rays; on a very large box the ray must still meet the top face
// exactly, or a long test strip would float a vehicle or swallow it.
TEST_F(PhysicsTest, WheelsRestAtTheSameHeightOnSmallAndHugeGroundBoxes) {
  std::vector<float> heights;
  for (float extent : {250.0f, 2000.0f, 8000.0f}) {
    World w;
    PhysicsWorld p{w};
    w.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets");
    SceneObject& ground = w.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, extent * 0.4f});  // the vehicle far from the box's centre
    ground.AddComponent<BoxCollider>().size = {extent, 1, extent};
    SceneObject* vehicle = w.scenes().Instantiate("TestVehicle");
    ASSERT_NE(vehicle, nullptr);
    vehicle->transform().SetPosition({0, 1.0f, 0});
    for (int i = 0; i < 150; ++i) w.RunFrame(0.02f);
    heights.push_back(vehicle->transform().position().y);
  }
  EXPECT_NEAR(heights[1], heights[0], 0.001f) << "2 km box";
  EXPECT_NEAR(heights[2], heights[0], 0.001f) << "8 km box";
}

TEST_F(PhysicsTest, RaysMeetBoxFacesExactlyAtAnySize) {
  struct Case {
    Vector3 size, position, euler, origin, direction;
    float distance;
    Vector3 normal;
  };
  const Case cases[] = {
      {{8000, 2, 8000}, {0, -1, 3000}, {0, 0, 0}, {10, 3, 1500}, {0, -1, 0}, 3, {0, 1, 0}},
      {{4, 4, 4}, {0, 0, 10}, {0, 0, 45}, {0, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},          // turned about the ray
      {{4, 4, 4}, {0, 0, 10}, {30, 0, 0}, {0, 0, 0}, {0, 0, 1}, 10 - 2 / std::cos(0.5235988f), {0, 0.5f, -0.8660254f}},
      {{2, 2, 2}, {5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SceneObject& box = world.CreateObject("Box");
    box.transform().SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));
    box.AddComponent<BoxCollider>().size = c.size;
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(c.origin, c.direction, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    EXPECT_EQ(hit.collider.get(), box.GetComponent<BoxCollider>());
    RaycastHit none;
    EXPECT_FALSE(physics.Raycast(c.origin, c.direction, none, c.distance - 0.01f));  // stops short
    world.Destroy(box);
    world.RunFrame(0.02f);
  }
}

}  // namespace
}  // namespace furrow::test
