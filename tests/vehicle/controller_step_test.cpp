// The controller in a world: links made at creation and on the first frame, the order of its
// physics step (the gearbox works with the engine torque of the step before; the brake's
// closed throttle is what the next step's models see), and the combine's unloading rule.
#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

class ControllerInWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();  // the hub is found by its registered name, as in the game
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    hub = &camera.AddComponent<GameUI>();
    hub->TapToStart();  // the hub waits paused for the player; these steps run at once
    SceneObject& vehicle = world.CreateObject("Tractor");
    wheelObject = &world.CreateObject("Wheel", &vehicle.transform());
    wheel = &wheelObject->AddComponent<PhysicsWheel>();
    car = &vehicle.AddComponent<CarController>();
    car->axleInfos.resize(2);
    car->axleInfos[0].leftWheel.collider = Ref<PhysicsWheel>(wheel);
    car->axleInfos[1].motor = false;
  }
  World world;
  GameUI* hub = nullptr;
  SceneObject* wheelObject = nullptr;
  PhysicsWheel* wheel = nullptr;
  CarController* car = nullptr;
};

TEST_F(ControllerInWorld, LinksTheHubAtCreationAndCountsPoweredAxlesOnTheFirstFrame) {
  EXPECT_EQ(car->inputs.GameUIScript.get(), hub);
  EXPECT_EQ(GameUI::manager.in(world), hub);
  EXPECT_EQ(car->motorAxleCount, 0);
  world.RunFrame(0.001f);  // no physics step yet, only the first-frame call
  EXPECT_EQ(car->motorAxleCount, 1);
}

TEST_F(ControllerInWorld, GearboxUsesTheEngineTorqueOfTheStepBefore) {
  car->transmission.gear = 2;
  car->transmission.isDisabled = true;  // hold first gear
  car->transmission.fromEngineTorque = 123;
  car->inputs.vehicleMode = VehicleMode::Empty;
  world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(car->transmission.toWheelTorque, 123 * 3.7f * 7);
  // This step's engine torque is there for the next one: idle, 21 kW.
  EXPECT_NEAR(car->transmission.fromEngineTorque, 21 * 9549.0f / 701, 0.01f);
}

TEST_F(ControllerInWorld, ABrakingStepLeavesAClosedThrottleForTheNextStepsModels) {
  car->inputs.vehicleMode = VehicleMode::Empty;
  car->inputs.yAxis = 0.8f;
  world.RunFrame(0.02f);
  EXPECT_TRUE(car->brake);
  EXPECT_EQ(car->inputs.yAxis, -1);
  EXPECT_EQ(wheel->brakeTorque, car->maxBrakeTorque * 0.25f);
  // The engine of the next step sees the -1: no load.
  car->engine.load = 0.5f;
  world.RunFrame(0.02f);
  EXPECT_EQ(car->engine.load, 0);
}

TEST_F(ControllerInWorld, HoldingBrakeFollowsTheHubsControlMode) {
  hub->controlMode = ControlMode::touch;
  world.RunFrame(0.02f);
  EXPECT_FALSE(car->brake);
  EXPECT_EQ(wheel->brakeTorque, 500);
  hub->controlMode = ControlMode::simple;
  world.RunFrame(0.02f);
  EXPECT_EQ(wheel->brakeTorque, 0);
}

TEST_F(ControllerInWorld, TheHubGoneLeavesEmptyLinksNotDanglingOnes) {
  world.Destroy(hub->sceneObject());
  world.RunFrame(0.02f);
  EXPECT_EQ(GameUI::manager.in(world), nullptr);
  EXPECT_EQ(car->inputs.GameUIScript.get(), nullptr);
  world.RunFrame(0.02f);  // keyboard driving, no holding brake
  EXPECT_EQ(wheel->brakeTorque, 0);
}

// Counts the physics steps of a frame.
class StepCounter : public Component {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

TEST_F(ControllerInWorld, TheModelsStepWithThePhysicsStepNotTheFrameTime) {
  // On-screen buttons, steer button held: the steering moves 10 per second of step time.
  SceneObject& panel = world.CreateObject("Buttons");
  hub->controlMode = ControlMode::touch;
  hub->ButtonsUI = Ref<Transform>(&panel.transform());
  car->inputs.steerAmount = 1;
  car->inputs.accelFwd = 0.5f;
  StepCounter& counter = car->sceneObject().AddComponent<StepCounter>();
  world.RunFrame(0.07f);  // one frame, several steps
  ASSERT_GE(counter.steps, 2);
  EXPECT_NEAR(car->inputs.steer, counter.steps * 0.02f * 10, 1e-5f);
}

TEST(CombineUnloading, OpenOnlyToATractorOrTheCarTowingATrailer) {
  struct Case {
    FarmingVehcile kind;
    FarmingComponentMode hitched;
    bool open;
  } cases[] = {
      {FarmingVehcile::Tractor, FarmingComponentMode::Trailer, true},
      {FarmingVehcile::Car, FarmingComponentMode::Trailer, true},
      {FarmingVehcile::Combine, FarmingComponentMode::Trailer, false},
      {FarmingVehcile::Tractor, FarmingComponentMode::Plow, false},
      {FarmingVehcile::Tractor, FarmingComponentMode::Empty, false},
      {FarmingVehcile::Car, FarmingComponentMode::HarvestWheat, false},
  };
  for (const Case& c : cases) {
    CarController driven;
    driven.farmingVehcile = c.kind;
    driven.farmingComponentMode = c.hitched;
    EXPECT_EQ(CarController::CanTakeGrain(&driven), c.open) << EnumName(c.kind) << " with " << EnumName(c.hitched);
  }
  EXPECT_FALSE(CarController::CanTakeGrain(nullptr));  // nobody driven
}

}  // namespace
}  // namespace furrow::test
