// Attaching and detaching the shipped implements on the shipped vehicles, in a world with
// physics: a rigid implement rides at the vehicle's origin without a body of its own and comes
// off where it is with a new one; a trailer is set behind the car or the tractor and follows on
// its hinge alone, and comes off with its own body. A tractor driven into the plow hitches it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow::test {
namespace {

class Attachment : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    SceneObject& ground = world.CreateObject("Ground");
    BoxCollider& box = ground.AddComponent<BoxCollider>();
    box.center = {0, -1, 0};
    box.size = {400, 2, 400};
  }

  // A shipped template placed at rest height; vehicles parked.
  SceneObject& Place(const std::string& name, Vector3 at, float yaw = 0) {
    SceneObject* object = world.scenes().Instantiate(name);
    EXPECT_NE(object, nullptr) << name;
    object->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    return *object;
  }
  CarController& Vehicle(const std::string& name, Vector3 at, float yaw = 0) {
    return *Place(name, at, yaw).GetComponent<CarController>();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) world.RunFrame(0.02f);
  }
  // Rolls a vehicle along its forward axis at `speed` for `seconds`.
  void Drive(CarController& car, float speed, float seconds) {
    RigidBody* body = car.sceneObject().GetComponent<RigidBody>();
    for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) {
      Vector3 v = body->velocity();
      const Vector3 along = car.transform().forward() * speed;
      body->SetVelocity({along.x, v.y, along.z});
      world.RunFrame(0.02f);
    }
  }

  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
};

TEST_F(Attachment, ARigidImplementRidesAtTheOriginAndComesOffWhereItIsWithANewBody) {
  CarController& tractor = Vehicle("Tractor", {0, 0.85f, 0}, 30);
  SceneObject& plow = Place("Plow", {0, 0, -6}, 30);
  VehicleComponent& implement = *plow.GetComponent<VehicleComponent>();
  Run(0.5f);

  AttachImplement(tractor, plow.transform(), FarmingComponentMode::Plow);
  EXPECT_EQ(plow.transform().parent(), &tractor.transform());
  EXPECT_EQ(plow.transform().localPosition(), Vector3::Zero());
  EXPECT_EQ(plow.transform().localRotation(), Quaternion::Identity());
  EXPECT_FALSE(plow.GetComponent<Collider>()->enabled());
  EXPECT_EQ(plow.GetComponent<RigidBody>(), nullptr);
  EXPECT_FALSE(implement.iconTopHead->activeSelf());
  EXPECT_TRUE(implement.connected);
  EXPECT_EQ(implement.connectedRootVehicle.get(), &tractor.transform());
  EXPECT_TRUE(tractor.connectBack);
  EXPECT_EQ(tractor.farmingComponentMode, FarmingComponentMode::Plow);
  EXPECT_EQ(tractor.connectedVehicle.get(), &plow.transform());

  // It goes where the tractor goes, and is no part of its shape.
  tractor.inputs.vehicleMode = VehicleMode::Player;
  Drive(tractor, 3, 2);
  EXPECT_EQ(plow.transform().localPosition(), Vector3::Zero());
  EXPECT_LT(Vector3::Distance(plow.transform().position(), tractor.transform().position()), 1e-4f);
  EXPECT_GT(tractor.transform().position().z, 3.0f);

  // Detached while working: it stays where it stands, free, and keeps working.
  implement.SwitchWorkOn();
  const Vector3 at = plow.transform().position();
  DetachImplement(tractor);
  EXPECT_EQ(plow.transform().parent(), nullptr);
  EXPECT_LT(Vector3::Distance(plow.transform().position(), at), 1e-4f);
  EXPECT_TRUE(plow.GetComponent<Collider>()->enabled());
  const RigidBody* body = plow.GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 500);
  EXPECT_EQ(body->drag, 1);
  EXPECT_EQ(body->angularDrag, 1);
  EXPECT_TRUE(body->automaticCenterOfMass);
  EXPECT_TRUE(implement.iconTopHead->activeSelf());
  EXPECT_FALSE(implement.connected);
  EXPECT_FALSE(implement.connectedRootVehicle);
  EXPECT_TRUE(implement.farming);
  EXPECT_FALSE(tractor.connectBack);
  EXPECT_EQ(tractor.farmingComponentMode, FarmingComponentMode::Empty);
  EXPECT_FALSE(tractor.connectedVehicle);

  // Standing where it was let go, it is not taken up again; the tractor drives off without it.
  Run(1);
  EXPECT_FALSE(tractor.connectBack);
  Drive(tractor, 3, 2);
  Run(2);
  EXPECT_GT(Vector3::Distance(plow.transform().position(), tractor.transform().position()), 5.0f);
  EXPECT_NEAR(plow.transform().position().y, 0, 0.05f);
  EXPECT_LT(Vector3::Angle(plow.transform().up(), Vector3::Up()), 2.0f);
}

TEST_F(Attachment, ATrailerGoesBehindTheCarOrTheTractorAndFollowsOnItsHinge) {
  struct Case {
    const char* vehicle;
    float back;
  } cases[] = {{"Car", -3.5f}, {"Tractor", -2.5f}};
  float x = 0;
  for (const Case& c : cases) {
    CarController& car = Vehicle(c.vehicle, {x, 0.85f, 0}, 90);
    SceneObject& trailerObject = Place("Trailer", {x - 8, 0.75f, 0}, 90);
    RigidBody* trailerBody = trailerObject.GetComponent<RigidBody>();
    Run(2);
    // Placed as the map places it, it stands level on its four wheels.
    std::vector<PhysicsWheel*> wheels;
    trailerObject.GetComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (const PhysicsWheel* w : wheels) EXPECT_TRUE(w->isGrounded()) << c.vehicle;
    EXPECT_LT(Vector3::Angle(trailerObject.transform().up(), Vector3::Up()), 3.0f);
    const Vector3 hitch = car.transform().TransformPoint({0, 1, c.back});

    AttachImplement(car, trailerObject.transform(), FarmingComponentMode::Trailer);
    EXPECT_EQ(trailerObject.transform().parent(), nullptr) << c.vehicle;
    EXPECT_LT(Vector3::Distance(trailerObject.transform().position(), hitch), 1e-4f) << c.vehicle;
    EXPECT_LT(Quaternion::Angle(trailerObject.transform().rotation(), car.transform().rotation()), 0.01f) << c.vehicle;
    const HingeJoint* hinge = trailerObject.GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr) << c.vehicle;
    EXPECT_EQ(hinge->connectedBody.get(), car.sceneObject().GetComponent<RigidBody>());
    EXPECT_EQ(hinge->axis, Vector3::Up());
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_EQ(hinge->limits.min, -60);
    EXPECT_EQ(hinge->limits.max, 60);
    EXPECT_EQ(trailerObject.GetComponent<TrailerController>()->tractor.get(), &car.sceneObject());
    EXPECT_EQ(trailerObject.GetComponent<RigidBody>(), trailerBody);  // a trailer keeps its body

    // Towed along and round a bend, it stays on the hitch, within its swing, on its wheels.
    car.inputs.vehicleMode = VehicleMode::Player;
    Drive(car, 4, 3);
    for (int i = 0; i < 100; ++i) {
      car.sceneObject().GetComponent<RigidBody>()->SetAngularVelocity({0, 0.4f, 0});
      Drive(car, 4, 0.02f);
    }
    EXPECT_LT(Vector3::Distance(trailerObject.transform().position(), car.transform().TransformPoint({0, 1, c.back})), 0.05f)
        << c.vehicle;
    EXPECT_LE(std::abs(hinge->angle()), 60.5f) << c.vehicle;
    EXPECT_GT(std::abs(hinge->angle()), 5.0f) << c.vehicle;  // it did swing in the bend
    EXPECT_LT(Vector3::Angle(trailerObject.transform().up(), Vector3::Up()), 5.0f) << c.vehicle;
    for (const PhysicsWheel* w : wheels) EXPECT_TRUE(w->isGrounded()) << c.vehicle;

    // Let go: the hinge goes, the body stays, and the vehicle drives off alone.
    DetachImplement(car);
    EXPECT_FALSE(trailerObject.GetComponent<TrailerController>()->tractor);
    EXPECT_EQ(trailerObject.GetComponent<RigidBody>(), trailerBody);
    Run(1);
    EXPECT_FALSE(car.connectBack) << c.vehicle;
    Drive(car, 4, 2);
    EXPECT_EQ(trailerObject.GetComponent<HingeJoint>(), nullptr);
    EXPECT_GT(Vector3::Distance(trailerObject.transform().position(), car.transform().TransformPoint({0, 1, c.back})),
              4.0f)
        << c.vehicle;
    EXPECT_FALSE(car.connectBack);
    x += 60;
  }
}

TEST_F(Attachment, ATractorReversedIntoThePlowHitchesIt) {
  CarController& tractor = Vehicle("Tractor", {0, 0.85f, 0});
  tractor.inputs.vehicleMode = VehicleMode::Player;
  SceneObject& plow = Place("Plow", {0, 0, -2.5f});
  Run(0.5f);
  for (int i = 0; i < 100 && !tractor.connectBack; ++i) Drive(tractor, -2, 0.02f);
  ASSERT_TRUE(tractor.connectBack);
  EXPECT_EQ(tractor.farmingComponentMode, FarmingComponentMode::Plow);
  EXPECT_EQ(plow.transform().parent(), &tractor.transform());
  Drive(tractor, 3, 1);
  EXPECT_EQ(plow.transform().localPosition(), Vector3::Zero());
}

}  // namespace
}  // namespace furrow::test
