#pragma once
// The trailer's running gear and load, on the trailer implement's root. It has no drivetrain:
// every physics step it moves its wheel models to the physics wheels and brakes them (with the
// towing vehicle's brake while hitched, fully when standing alone), shows its load (a grain
// heap as high as the fill level, or a wood stack), takes grain from a combine it stands
// beside, one unit every 0.3 s, and while it stands in a sell place empties itself for money:
// grain a unit every 0.3 s for 75 each, wood at once for 1000. Its own trigger handlers note
// whether it stands in a sell place or at a combine's unloading spot.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "vehicle/axle_info.h"

namespace furrow {

class Animator;
class CarController;
class SceneObject;
class Transform;

// One trailer axle; the trailer uses only each wheel's physics wheel and visual.
struct TrailerAxleInfo {
  WheelInfo leftWheel;
  WheelInfo rightWheel;

  static void Declare(Declaration<TrailerAxleInfo>& d);
};

class TrailerController : public Component {
 public:
  std::vector<TrailerAxleInfo> trailerAxleInfos;
  // Per wheel when standing alone; shared over all the wheels while hitched.
  float trailerBrakeTorque = 100000;
  Ref<Animator> animator;  // tipping, bool "active"
  Ref<Transform> harvest;  // the grain heap; its local y scale is the fill level / 100
  Ref<Transform> woods;    // the wood stack
  Ref<SceneObject> tractor;  // the towing vehicle while hitched
  bool haveWoods = false;    // the load is wood
  int HarvestStatus = 0;     // fill level 0..100 (a wood load counts as 100)
  bool selling = false;      // standing in a sell place

  // Motor torque on every wheel while rolling behind an unbraked vehicle.
  static constexpr float kRollingTorque = 5;
  // Seconds per unit of grain taken from a combine or sold.
  static constexpr float kTransferInterval = 0.3f;
  static constexpr int kGrainUnitPrice = 75;
  static constexpr int kWoodLoadPrice = 1000;

  void UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles);
  // Pose of the visual, then the brake (and, hitched and rolling, the motor) of the wheel.
  void UpdateWheel(WheelInfo& wheel);

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  static void Declare(Declaration<TrailerController>& d);

 private:
  void StepWoodLoad();
  void StepGrainLoad();
  void TakeGrainFrom(CarController& combine);
  void SellGrain();

  float axleNo = 0;                 // wheels: 2 per axle
  Ref<CarController> carScript;     // the combine whose unloading spot the trailer stands in
  float timer = 0;                  // countdown to the next unit moved, seconds
};

}  // namespace furrow
