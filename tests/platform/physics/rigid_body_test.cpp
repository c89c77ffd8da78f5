// Rigid bodies through the frame loop: resting on a mesh, force modes, teleports, bodies added
// to and removed from live objects, compounds from child colliders, kinematic moves, sleep.
#include "physics_fixture.h"
#include "platform/geometry/mesh_shapes.h"

namespace furrow::test {
namespace {

using RigidBodyTest = PhysicsTest;

TEST_F(RigidBodyTest, BoxAndBallDroppedOnMeshGroundComeToRestOnIt) {
  MeshGround();
  SceneObject& box = Box("Box", {0, 3, 0}, {1, 1, 1}, 10);
  SceneObject& ball = Ball("Ball", {4, 2, 0}, 0.5f, 5);
  Run(4);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
  EXPECT_LT(box.GetComponent<RigidBody>()->velocity().Length(), 0.01f);
  EXPECT_LT(ball.GetComponent<RigidBody>()->velocity().Length(), 0.01f);
  // Upright and where it fell: nothing slid or tipped.
  EXPECT_NEAR(box.transform().position().x, 0, 0.01f);
  EXPECT_LT(Quaternion::Angle(box.transform().rotation(), Quaternion::Identity()), 0.5f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirRule) {
  const float dt = GameClock::kFixedDeltaTime;
  struct Case {
    ForceMode mode;
    float expected;  // Δv in m/s for 10 N(-ish) on 2 kg over one step
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * dt},
      {ForceMode::Acceleration, 10.0f * dt},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SceneObject& o = Ball("Ball", {0, 0, 0}, 0.5f, 2);
    RigidBody& body = *o.GetComponent<RigidBody>();
    body.useGravity = false;
    Run(0.02f);
    body.AddForce({10, 0, 0}, c.mode);
    Run(0.02f);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    Run(0.1f);  // a force lasts one step; nothing more after it
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
    world.Destroy(o);
    Run(0.02f);
  }
}

TEST_F(RigidBodyTest, ForceAtAnOffsetAlsoTurnsTheBody) {
  SceneObject& o = Box("Box", {0, 0, 0}, {2, 2, 2}, 6);
  RigidBody& body = *o.GetComponent<RigidBody>();
  body.useGravity = false;
  body.angularDrag = 0;
  Run(0.02f);
  // 6 N·s pushing +z at x = 1: Δv = 1 m/s, spin about y of r × J / I = 6 / (6·(4+4)/12) = 1.5 rad/s.
  body.AddForceAtPosition({0, 0, 6}, {1, 0, 0}, ForceMode::Impulse);
  Run(0.02f);
  EXPECT_NEAR(body.velocity().z, 1.0f, 1e-3f);
  EXPECT_NEAR(body.angularVelocity().y, -1.5f, 1e-3f);  // +z at +x turns +z toward -x
  body.SetAngularVelocity({});
  body.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  Run(0.02f);
  EXPECT_NEAR(body.angularVelocity().y, 3.0f, 1e-3f);
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  SceneObject& o = Ball("Ball", {0, 10, 0}, 0.5f, 1);
  RigidBody& body = *o.GetComponent<RigidBody>();
  body.useGravity = false;
  body.SetVelocity({1, 0, 0});
  Run(0.5f);
  EXPECT_NEAR(o.transform().position().x, 0.5f, 0.03f);
  o.transform().SetPosition({20, 10, 0});
  Run(0.5f);
  EXPECT_NEAR(o.transform().position().x, 20.5f, 0.03f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({20.5f, 20, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), &body);
}

TEST_F(RigidBodyTest, BodyRemovedAndAddedOnALiveObject) {
  MeshGround();
  SceneObject& plow = Box("Plow", {0, 5, 0}, {1, 1, 1}, 200);
  Run(0.5f);
  const float fallen = plow.transform().position().y;
  EXPECT_LT(fallen, 4.0f);

  // Without its body the collider is static: it stays where it is and ray casts find no body.
  // The body is gone from the moment it is destroyed, though freed only at the frame's end.
  world.Destroy(*plow.GetComponent<RigidBody>());
  world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(plow.transform().position().y, fallen);
  Run(1);
  EXPECT_FLOAT_EQ(plow.transform().position().y, fallen);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Plow");
  EXPECT_FALSE(hit.rigidbody);

  // A new body with the detached implement's settings: it falls again and comes to rest.
  RigidBody& body = plow.AddComponent<RigidBody>();
  body.mass = 500;
  body.drag = 1;
  body.angularDrag = 1;
  Run(3);
  EXPECT_NEAR(plow.transform().position().y, 0.5f, 0.01f);
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), &body);
}

TEST_F(RigidBodyTest, ADestroyedBodyIsOutOfTheStepsBeforeTheFlushAndCanBeReplacedAtOnce) {
  MeshGround();
  SceneObject& implement = Box("Implement", {0, 5, 0}, {1, 1, 1}, 200);
  Run(0.2f);
  const float height = implement.transform().position().y;

  // Destroyed between the steps of one frame: none of them moves it, no query sees the body.
  world.Destroy(*implement.GetComponent<RigidBody>());
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_FALSE(hit.rigidbody);
  world.RunFrame(0.1f);  // five steps, then the flush
  EXPECT_FLOAT_EQ(implement.transform().position().y, height);

  // Destroyed and replaced before the flush: the new body is the one simulated.
  implement.AddComponent<RigidBody>().mass = 300;
  world.RunFrame(0.02f);
  world.Destroy(*implement.GetComponent<RigidBody>());
  RigidBody& replacement = implement.AddComponent<RigidBody>();
  replacement.mass = 500;
  Run(0.5f);
  EXPECT_LT(implement.transform().position().y, height - 0.2f);
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, Vector3::Down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), &replacement);
}

TEST_F(RigidBodyTest, AnAutomaticCentreOfMassSitsInTheMiddleOfTheShape) {
  MeshGround();
  // An implement whose shape lies 3 m behind its origin (the hitch), one body with its centre
  // of mass left at the origin and one with the automatic centre.
  auto implement = [&](float x, bool automatic) -> SceneObject& {
    SceneObject& o = world.CreateObject("Implement");
    o.transform().SetPosition({x, 0.5f, 0});
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box.center = {0, 0.5f, -3};
    box.size = {2, 1, 2};
    RigidBody& body = o.AddComponent<RigidBody>();
    body.mass = 500;
    body.automaticCenterOfMass = automatic;
    return o;
  };
  SceneObject& balanced = implement(0, true);
  SceneObject& tipping = implement(10, false);
  Run(3);
  EXPECT_LT(Vector3::Angle(balanced.transform().up(), Vector3::Up()), 0.1f);
  EXPECT_NEAR(balanced.transform().position().y, 0, 0.01f);
  EXPECT_LT(Vector3::Distance(balanced.GetComponent<RigidBody>()->worldCenterOfMass(),
                              balanced.transform().TransformPoint({0, 0.5f, -3})),
            0.01f);
  EXPECT_GT(Vector3::Angle(tipping.transform().up(), Vector3::Up()), 20.0f);
}

TEST_F(RigidBodyTest, ChildCollidersJoinTheBodyAboveThemUntilReparented) {
  SceneObject& tractor = Box("Tractor", {0, 0, 0}, {2, 1, 4}, 3000);
  tractor.GetComponent<RigidBody>()->useGravity = false;
  SceneObject& implement = Box("Implement", {0, 0, -6}, {2, 1, 1});
  Run(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 10, -6}, Vector3::Down(), hit));
  EXPECT_FALSE(hit.rigidbody);

  // Riding as a child: the implement's collider is part of the tractor's body and moves with it.
  implement.transform().SetParent(&tractor.transform());
  implement.transform().SetLocalPosition({0, 0, -3});
  Run(0.02f);
  ASSERT_TRUE(physics.Raycast({0, 10, -3}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Implement");
  EXPECT_EQ(hit.rigidbody.get(), tractor.GetComponent<RigidBody>());
  EXPECT_EQ(hit.transform.get(), &tractor.transform());
  tractor.GetComponent<RigidBody>()->SetVelocity({2, 0, 0});
  Run(1);
  EXPECT_NEAR(implement.transform().position().x, 2.0f, 0.05f);
  ASSERT_TRUE(physics.Raycast({2, 10, -3}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Implement");

  // Unhitched: static again, where it was left.
  implement.transform().SetParent(nullptr);
  Run(1);
  ASSERT_TRUE(physics.Raycast({2, 10, -3}, Vector3::Down(), hit));
  EXPECT_EQ(hit.collider->sceneObject().name, "Implement");
  EXPECT_FALSE(hit.rigidbody);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsMovePositionAndPushesWhatIsInTheWay) {
  MeshGround();
  SceneObject& pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2}, 100);
  RigidBody& kinematic = *pusher.GetComponent<RigidBody>();
  kinematic.isKinematic = true;
  SceneObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 20);
  Run(1);
  for (int i = 0; i < 150; ++i) {
    kinematic.MovePosition(pusher.transform().position() + Vector3{0.02f, 0, 0});
    world.RunFrame(0.02f);
  }
  EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(pusher.transform().position().y, 1.0f, 1e-4f);  // gravity leaves it alone
  EXPECT_NEAR(kinematic.velocity().x, 1.0f, 1e-3f);
  EXPECT_GT(crate.transform().position().x, 0.9f);  // pushed ahead of it
}

TEST_F(RigidBodyTest, MoveRotationTurnsADynamicBodyUpright) {
  MeshGround();
  SceneObject& car = Box("Car", {0, 0.6f, 0}, {2, 1, 4}, 1000);
  car.transform().SetRotation(Quaternion::Euler(0, 0, 170));  // on its roof
  Run(2);
  RigidBody& body = *car.GetComponent<RigidBody>();
  body.AddForce({0, 500000, 0});
  body.MoveRotation(Quaternion::Euler(0, 30, 0));
  Run(0.02f);
  EXPECT_LT(Quaternion::Angle(car.transform().rotation(), Quaternion::Euler(0, 30, 0)), 1.0f);
  EXPECT_GT(body.velocity().y, 5.0f);  // 500 kN for one step on a tonne
  Run(4);
  EXPECT_LT(Vector3::Angle(car.transform().up(), Vector3::Up()), 1.0f);
}

TEST_F(RigidBodyTest, RestingBodyFallsAsleepAndWakesWhenAsked) {
  MeshGround();
  SceneObject& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, 10);
  RigidBody& body = *box.GetComponent<RigidBody>();
  Run(4);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  body.sleepThreshold = 0;  // never sleeps
  Run(4);
  EXPECT_FALSE(body.IsSleeping());
}


TEST_F(RigidBodyTest, EveryShapeRestsAtItsOwnSize) {
  MeshGround();
  struct Case {
    const char* name;
    float rest;  // height of the object's origin when resting upright
  };
  SceneObject& capsule = world.CreateObject("Capsule");
  CapsuleCollider& c = capsule.AddComponent<CapsuleCollider>();
  c.radius = 0.3f;
  c.height = 2;
  c.direction = 2;  // lying along z
  SceneObject& hull = world.CreateObject("Hull");
  hull.AddComponent<MeshFilter>().mesh = shapes::Box({1, 0.4f, 1});
  hull.AddComponent<MeshCollider>();  // on a body: its convex hull
  SceneObject& scaled = world.CreateObject("Scaled");
  scaled.transform().SetLocalScale({2, 0.5f, 2});
  scaled.AddComponent<BoxCollider>();
  SceneObject& offset = world.CreateObject("Offset");
  offset.AddComponent<SphereCollider>().center = {0, 1, 0};
  const Case cases[] = {{"Capsule", 0.3f}, {"Hull", 0.2f + 0.01f}, {"Scaled", 0.25f}, {"Offset", -0.5f}};
  float x = -6;
  for (const Case& k : cases) {
    SceneObject& o = *world.FindByName(k.name);
    o.transform().SetPosition({x += 3, 2, 0});
    o.AddComponent<RigidBody>().mass = 10;
  }
  Run(4);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneObject& o = *world.FindByName(k.name);
    EXPECT_NEAR(o.transform().position().y, k.rest, 0.01f);
    EXPECT_LT(Vector3::Angle(o.transform().up(), Vector3::Up()), 1.0f);
  }
}

TEST_F(RigidBodyTest, MovedOrRemovedStaticGroundWakesWhatRestsOnIt) {
  SceneObject& shelf = Box("Shelf", {0, 1, 0}, {4, 0.2f, 4});
  SceneObject& crate = Box("Crate", {0, 1.6f, 0}, {1, 1, 1}, 10);
  RigidBody& body = *crate.GetComponent<RigidBody>();
  Run(4);
  ASSERT_TRUE(body.IsSleeping());
  shelf.transform().SetPosition({0, 0.5f, 0});  // lowered by game code
  Run(2);
  EXPECT_NEAR(crate.transform().position().y, 1.1f, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({1.5f, 5, 0}, Vector3::Down(), hit));  // beside the crate, on the shelf
  EXPECT_NEAR(hit.point.y, 0.6f, 1e-3f);
  Run(3);
  ASSERT_TRUE(body.IsSleeping());
  world.Destroy(shelf);
  Run(1);
  EXPECT_LT(crate.transform().position().y, -2.0f);
}

TEST(PhysicsWorldSetUp, TakesUpWhatAlreadyRunsAndLetsGoOfItWhenDestroyed) {
  RegisterPhysicsComponents();
  World world;
  SceneObject& ball = world.CreateObject("Ball");
  ball.transform().SetPosition({0, 10, 0});
  ball.AddComponent<SphereCollider>();
  RigidBody& body = ball.AddComponent<RigidBody>();
  {
    PhysicsWorld physics(world);
    EXPECT_EQ(world.Service<PhysicsWorld>(), &physics);
    for (int i = 0; i < 50; ++i) world.RunFrame(0.02f);
    EXPECT_LT(ball.transform().position().y, 6.0f);  // it fell
    EXPECT_LT(body.velocity().y, -9.0f);
  }
  // Without physics the world runs on, and the components are left alone.
  EXPECT_EQ(world.Service<PhysicsWorld>(), nullptr);
  const float y = ball.transform().position().y;
  for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(ball.transform().position().y, y);
  world.Destroy(ball);
  world.FlushDestroyed();
}

}  // namespace
}  // namespace furrow::test
