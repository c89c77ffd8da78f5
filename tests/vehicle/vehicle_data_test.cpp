// The shipped vehicles: the controller's declared fields (what scene files, saved games and the
// state dump rely on), and the tuning rules each vehicle's data must keep: every axle wired,
// a power table long enough for the rev limit, gears that do not hunt, and brakes that hold a
// parked vehicle against its idling engine.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

std::vector<std::string> FieldNames(const TypeDecl& decl) {
  std::vector<std::string> names;
  for (const FieldDecl& f : decl.fields) names.push_back(f.name);
  return names;
}

TEST(VehicleDeclarations, FieldsByNameInTheirOrder) {
  RegisterGameComponents();
  const ComponentType* type = ComponentRegistry::Global().Find("CarController");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> expected = {
      "vehicleIsActive", "connectBack", "connectedVehicle", "farmingVehcile", "farmingComponentMode", "axleInfos",
      "engine", "transmission", "sound", "lights", "smoke", "inputs", "debTorque", "velocity", "speed",
      "previousSpeed", "direction", "speedSensitiveSteering", "maxSteeringAngle", "minSteeringAngle", "awd",
      "brake", "maxAvailableTorque", "wheelSlip", "motorAxleCount", "maxBrakeTorque", "brakeTorque", "abs",
      "seedType", "canFarming", "currentFarm", "TrailerPlace", "CombineHarvestStatus", "cameraBait",
      "CombineHarvest", "cameraSwitchView"};
  // The field for the current field joins with the farming code.
  std::vector<std::string> names = FieldNames(type->decl);
  if (std::find(names.begin(), names.end(), "currentFarm") == names.end())
    expected.erase(std::find(expected.begin(), expected.end(), "currentFarm"));
  EXPECT_EQ(names, expected);
  EXPECT_NE(type->decl.FindOp("Active"), nullptr);

  EXPECT_EQ(FieldNames(RecordDecl<Transmission>()),
            (std::vector<std::string>{"toEngineRpm", "shiftUpRpm", "shiftDownRpm", "gearRatios", "finalGearRatio",
                                      "gear", "shiftDuration", "isShifting", "shiftDisableDuration", "disableTimer",
                                      "isDisabled", "fromEngineTorque", "toWheelTorque"}));
  EXPECT_EQ(FieldNames(RecordDecl<Engine>()),
            (std::vector<std::string>{"maxRpm", "currentRpm", "minRpm", "load", "hasTurbine", "sound", "turbine",
                                      "powerArray"}));
  EXPECT_EQ(FieldNames(RecordDecl<AxleInfo>()), (std::vector<std::string>{"leftWheel", "rightWheel", "motor",
                                                                          "steering", "steerCoeff", "torque",
                                                                          "axleRpm"}));
}

class ShippedVehicle : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets"));
    SceneObject* object = world.scenes().Instantiate(GetParam());
    ASSERT_NE(object, nullptr);
    car = object->GetComponent<CarController>();
    ASSERT_NE(car, nullptr);
  }
  float Radius() const { return car->axleInfos.front().leftWheel.collider->radius; }
  // Speed at which the engine turns at `rpm` in gear index `gear`, m/s.
  float SpeedAt(float rpm, int gear) const {
    const Transmission& t = car->transmission;
    return rpm / t.finalGearRatio / std::fabs(t.gearRatios[static_cast<size_t>(gear)]) * Radius() * 0.10472f;
  }
  World world;
  PhysicsWorld physics{world};
  CarController* car = nullptr;
};

TEST_P(ShippedVehicle, EveryAxleIsWiredAndOneDrives) {
  ASSERT_FALSE(car->axleInfos.empty());
  int powered = 0;
  for (const AxleInfo& axle : car->axleInfos) {
    for (const WheelInfo* w : {&axle.leftWheel, &axle.rightWheel}) {
      EXPECT_NE(w->collider.get(), nullptr);
      EXPECT_NE(w->visual.get(), nullptr);
    }
    powered += axle.motor;
  }
  EXPECT_GE(powered, 1);
  // The gearbox reads its wheel size from the first axle: it must be a driven one.
  EXPECT_TRUE(car->axleInfos.front().motor);
  EXPECT_NE(car->cameraBait.get(), nullptr);
}

TEST_P(ShippedVehicle, PowerTableCoversTheRevLimit) {
  const Engine& e = car->engine;
  EXPECT_GE(e.powerArray.size(), static_cast<size_t>(std::floor(e.maxRpm / 1000)) + 2);
  EXPECT_LT(e.minRpm, car->transmission.shiftDownRpm);
  EXPECT_LT(car->transmission.shiftUpRpm, e.maxRpm);
}

TEST_P(ShippedVehicle, GearsDoNotHunt) {
  // After an up-shift, even under full load, the new gear's down speed lies below the speed
  // the shift happened at; and first gear can reach the 4 m/s up-shifts need before its limit.
  const Transmission& t = car->transmission;
  for (int g = 2; g < t.highestGear(); ++g) {
    const float upAtNoLoad = SpeedAt(static_cast<float>(t.shiftUpRpm), g);
    const float downAtFullLoad = SpeedAt(t.shiftDownRpm * 1.1f, g + 1);
    EXPECT_LT(downAtFullLoad, upAtNoLoad) << "gear index " << g;
  }
  EXPECT_GT(SpeedAt(static_cast<float>(t.shiftUpRpm), 2), 4.0f);
}

TEST_P(ShippedVehicle, ParkedBrakesHoldTheIdlingEngineInReverse) {
  // A parked vehicle's gearbox sits in reverse with the closed throttle the brake leaves,
  // pushing the idle torque backwards through the reverse ratio.
  Engine e = car->engine;
  e.currentRpm = e.minRpm;
  const float idleTorque = e.getPowerAtRpm(e.powerArray, e.minRpm) * 9549 / (e.minRpm + 1);
  const float atWheels = idleTorque * car->transmission.finalGearRatio * std::fabs(car->transmission.gearRatios[0]);
  int poweredWheels = 0;
  for (const AxleInfo& axle : car->axleInfos) poweredWheels += axle.motor ? 2 : 0;
  EXPECT_GT(car->maxBrakeTorque / 4, 1.5f * atWheels / static_cast<float>(poweredWheels));
}

INSTANTIATE_TEST_SUITE_P(Templates, ShippedVehicle, ::testing::Values("Car", "Tractor", "Combine"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace furrow::test
