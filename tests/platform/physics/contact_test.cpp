// Contact events through the frame loop: trigger enter, stay and exit in order on both sides;
// nothing for objects that are destroyed; collision enter with the relative velocity.
#include <algorithm>

#include "physics_fixture.h"

namespace furrow::test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A 2 m trigger cube at the origin, and a ball (no gravity) at x = -3 moving through it at
  // 5 m/s along +x, both with probes.
  void SetUpZoneAndBall() {
    zone_ = &Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone_->GetComponent<BoxCollider>()->isTrigger = true;
    zone_->AddComponent<EventProbe>().log = &log_;
    ball_ = &Ball("Ball", {-3, 0, 0}, 0.5f, 1);
    ball_->GetComponent<RigidBody>()->useGravity = false;
    ball_->GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
    ball_->AddComponent<EventProbe>().log = &log_;
  }
  // Lines as they came, with each run of repeated lines written once as "line xN".
  std::vector<std::string> Runs(const std::string& receiver) const {
    std::vector<std::string> out;
    std::string last;
    int count = 0;
    auto flush = [&] {
      if (count) out.push_back(count == 1 ? last : last + " x" + std::to_string(count));
    };
    for (const std::string& l : log_.lines) {
      if (l.rfind(receiver + " ", 0) != 0) continue;
      if (l == last) {
        ++count;
        continue;
      }
      flush();
      last = l;
      count = 1;
    }
    flush();
    return out;
  }
  static int Repeats(const std::string& run) {
    const size_t x = run.rfind(" x");
    return x == std::string::npos ? 1 : std::stoi(run.substr(x + 2));
  }

  EventLog log_;
  SceneObject* zone_ = nullptr;
  SceneObject* ball_ = nullptr;
};

TEST_F(ContactTest, TriggerEnterStayExitArriveInOrderOnBothSides) {
  SetUpZoneAndBall();
  Run(2);  // 10 m: in at x = -1.5, out at x = 1.5
  for (const std::string receiver : {"Zone", "Ball"}) {
    SCOPED_TRACE(receiver);
    const std::string other = receiver == std::string("Zone") ? "Ball" : "Zone";
    const std::vector<std::string> runs = Runs(receiver);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], receiver + " enter " + other);
    EXPECT_EQ(runs[1].substr(0, runs[1].rfind(" x")), receiver + " stay " + other);
    EXPECT_EQ(runs[2], receiver + " exit " + other);
    // Overlapping from x = -1.5 to 1.5 (3 m at 5 m/s, 0.6 s): about 30 steps in all.
    EXPECT_NEAR(Repeats(runs[1]) + 2, 30, 2);
  }
}

TEST_F(ContactTest, NothingReachesADestroyedObjectInsideATrigger) {
  SetUpZoneAndBall();
  Run(0.5f);  // inside by now
  ASSERT_EQ(log_.Count("Zone enter Ball"), 1u);
  ASSERT_EQ(log_.Count("Ball enter Zone"), 1u);
  const size_t before = log_.lines.size();
  world.Destroy(*ball_);
  Run(1);
  for (size_t i = before; i < log_.lines.size(); ++i) {
    EXPECT_EQ(log_.lines[i].find("Ball"), std::string::npos) << log_.lines[i];
  }
  // The zone still works for the next one.
  SceneObject& next = Ball("Next", {-3, 0, 0}, 0.5f, 1);
  next.GetComponent<RigidBody>()->useGravity = false;
  next.GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
  Run(0.5f);
  EXPECT_EQ(log_.Count("Zone enter Next"), 1u);
}

TEST_F(ContactTest, DeactivatedObjectInsideATriggerLeavesItAndComesBack) {
  SetUpZoneAndBall();
  ball_->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  Run(0.6f);  // x = -1.2: inside
  ball_->GetComponent<RigidBody>()->SetVelocity({});
  Run(0.1f);
  ball_->SetActive(false);
  Run(0.5f);
  EXPECT_EQ(log_.Count("Zone exit Ball"), 1u);
  EXPECT_EQ(log_.Count("Ball exit Zone"), 0u);  // it was not running to hear it
  const size_t stays = log_.Count("Zone stay Ball");
  ball_->SetActive(true);
  Run(0.1f);
  EXPECT_EQ(log_.Count("Zone enter Ball"), 2u);
  EXPECT_EQ(log_.Count("Ball enter Zone"), 2u);
  EXPECT_GT(log_.Count("Zone stay Ball"), stays);
}

TEST_F(ContactTest, DisabledColliderLeavesTheTrigger) {
  SetUpZoneAndBall();
  ball_->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  Run(0.6f);
  ASSERT_EQ(log_.Count("Ball enter Zone"), 1u);
  ball_->GetComponent<SphereCollider>()->SetEnabled(false);
  Run(0.1f);
  // Both still run, so both hear that the pair ended.
  EXPECT_EQ(log_.Count("Zone exit Ball"), 1u);
  EXPECT_EQ(log_.Count("Ball exit Zone"), 1u);
}

TEST_F(ContactTest, CollisionEnterReportsTheRelativeVelocity) {
  SceneObject& a = Ball("A", {-2, 0, 0}, 0.5f, 1);
  SceneObject& b = Ball("B", {2, 0, 0}, 0.5f, 3);
  for (SceneObject* o : {&a, &b}) {
    o->GetComponent<RigidBody>()->useGravity = false;
    o->AddComponent<EventProbe>().log = &log_;
  }
  a.GetComponent<RigidBody>()->SetVelocity({4, 0, 0});
  b.GetComponent<RigidBody>()->SetVelocity({-2, 0, 0});
  Run(1.5f);
  ASSERT_EQ(log_.Count("A hit B"), 1u);
  ASSERT_EQ(log_.Count("B hit A"), 1u);
  for (size_t i = 0; i < log_.collisions.size(); ++i) {
    const Collision& c = log_.collisions[i];
    const bool at_a = log_.collisionReceivers[i] == "A";
    SCOPED_TRACE(log_.collisionReceivers[i]);
    // Velocity of the receiver relative to the other, before the impact took it away.
    EXPECT_NEAR(c.relativeVelocity.x, at_a ? 6.0f : -6.0f, 0.05f);
    EXPECT_NEAR(c.relativeVelocity.Length(), 6.0f, 0.05f);
    EXPECT_EQ(c.sceneObject.get(), at_a ? &b : &a);
    EXPECT_EQ(c.rigidbody.get(), (at_a ? b : a).GetComponent<RigidBody>());
    EXPECT_EQ(c.transform.get(), &(at_a ? b : a).transform());
    EXPECT_EQ(c.collider.get(), (at_a ? b : a).GetComponent<Collider>());
    ASSERT_FALSE(c.contacts.empty());
    // Normals point from the other toward the receiver.
    EXPECT_NEAR(c.contacts[0].normal.x, at_a ? -1.0f : 1.0f, 1e-3f);
  }
  // They touch for a while after the hit, then part once each and never meet again.
  EXPECT_GE(log_.Count("A touch B"), 3u);
  a.GetComponent<RigidBody>()->SetVelocity({-5, 0, 0});
  Run(0.5f);
  EXPECT_EQ(log_.Count("A part B"), 1u);
  EXPECT_EQ(log_.Count("B part A"), 1u);
  EXPECT_EQ(log_.Count("A hit B"), 1u);
}

TEST_F(ContactTest, LandingOnStaticGroundReportsTheImpactSpeedAndTheChildCollider) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20}).AddComponent<EventProbe>().log = &log_;
  // A body whose collider sits on a child: the body's object hears it too.
  SceneObject& crate = world.CreateObject("Crate");
  crate.transform().SetPosition({0, 5, 0});
  crate.AddComponent<RigidBody>().mass = 50;
  crate.AddComponent<EventProbe>().log = &log_;
  SceneObject& skid = world.CreateObject("Skid", &crate.transform());
  skid.AddComponent<BoxCollider>().size = {1, 0.2f, 1};
  skid.AddComponent<EventProbe>().log = &log_;
  Run(2);
  ASSERT_EQ(log_.Count("Crate hit Ground"), 1u);
  ASSERT_EQ(log_.Count("Skid hit Ground"), 1u);
  ASSERT_EQ(log_.Count("Ground hit Skid"), 1u);
  // Fallen 4.9 m: about 9.8 m/s, give or take a step of gravity.
  const float impact = std::sqrt(2 * 9.81f * 4.9f);
  for (size_t i = 0; i < log_.collisions.size(); ++i) {
    const Collision& c = log_.collisions[i];
    SCOPED_TRACE(log_.collisionReceivers[i]);
    EXPECT_NEAR(c.relativeVelocity.Length(), impact, 0.25f);
    if (log_.collisionReceivers[i] == "Ground") {
      EXPECT_EQ(c.rigidbody.get(), crate.GetComponent<RigidBody>());
      EXPECT_EQ(c.transform.get(), &crate.transform());
      EXPECT_EQ(c.sceneObject.get(), &skid);
    } else {
      EXPECT_FALSE(c.rigidbody);
      EXPECT_EQ(c.sceneObject->name, "Ground");
    }
  }
}


TEST_F(ContactTest, TriggerRidingABodyReportsBodiesItPassesButNotTheStaticWorld) {
  // A combine's unloading spot: a trigger on a child of a moving body.
  Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
  SceneObject& combine = Box("Combine", {-10, 2, 0}, {2, 2, 4}, 8000);
  RigidBody& moving = *combine.GetComponent<RigidBody>();
  moving.useGravity = false;
  SceneObject& spot = world.CreateObject("TrailerPlace", &combine.transform());
  spot.transform().SetLocalPosition({3, -1.5f, 0});  // reaches down to the ground beside it
  BoxCollider& volume = spot.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {2, 2, 2};
  spot.AddComponent<EventProbe>().log = &log_;
  SceneObject& trailer = Box("Trailer", {3, 0.5f, 0}, {1, 1, 1}, 500);
  trailer.AddComponent<EventProbe>().log = &log_;
  Run(0.5f);
  log_.lines.clear();
  moving.SetVelocity({5, 0, 0});
  Run(4);  // x from -10 to 10: the spot passes over the trailer
  const std::vector<std::string> runs = Runs("TrailerPlace");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], "TrailerPlace enter Trailer");
  EXPECT_EQ(runs[2], "TrailerPlace exit Trailer");
  EXPECT_EQ(log_.Count("Trailer enter TrailerPlace"), 1u);
  EXPECT_EQ(log_.Count("Trailer exit TrailerPlace"), 1u);
  // The combine itself hears its trigger's events too; it never touched the trailer.
  EXPECT_EQ(log_.Count("Combine hit Trailer"), 0u);
}

}  // namespace
}  // namespace furrow::test
