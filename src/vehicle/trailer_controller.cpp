#include "vehicle/trailer_controller.h"

#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_wheel.h"
#include "platform/render/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// Selling grain for the first time moves the tutorial from this step to the next.
constexpr int kTutorialSellStep = 5;

void SetAnimatorActive(Animator* a, bool on) {
  if (a) a->SetBool("active", on);
}

void ShowObject(Transform* model, bool on) {
  if (!model) return;
  SceneObject& o = model->sceneObject();
  if (o.activeSelf() != on) o.SetActive(on);
}

// The controller of the vehicle that carries a trigger, or nullptr. The map keeps its vehicles
// inside group objects, so this is the nearest controller above the trigger, not the topmost
// object's.
CarController* VehicleOfTrigger(const Collider& trigger) {
  return trigger.sceneObject().GetComponentInParent<CarController>();
}

}  // namespace

void TrailerController::Start() { axleNo = 2.0f * static_cast<float>(trailerAxleInfos.size()); }

void TrailerController::FixedUpdate() {
  UpdateWheelVisuals(trailerAxleInfos);
  HarvestStatus = math::Clamp(HarvestStatus, 0, 100);
  // Tipping shows only in a step that sells grain.
  SetAnimatorActive(animator.get(), false);
  if (haveWoods) StepWoodLoad();
  else StepGrainLoad();
}

void TrailerController::StepWoodLoad() {
  if (HarvestStatus != 0 && selling) {
    // A wood load sells whole.
    if (PlayState* hub = PlayState::manager.in(world())) hub->myMoney += kWoodLoadPrice;
    HarvestStatus = 0;
    if (Transform* stack = woods.get()) stack->sceneObject().SetActive(false);
    haveWoods = false;
    return;
  }
  ShowObject(woods.get(), true);
  ShowObject(harvest.get(), false);
}

void TrailerController::StepGrainLoad() {
  if (Transform* heap = harvest.get()) {
    const Vector3 s = heap->localScale();
    heap->SetLocalScale({s.x, static_cast<float>(HarvestStatus) / 100.0f, s.z});
  }
  timer = math::MoveTowards(timer, 0, world().clock().deltaTime());
  ShowObject(woods.get(), false);
  ShowObject(harvest.get(), true);
  if (CarController* combine = carScript.get()) TakeGrainFrom(*combine);
  else if (HarvestStatus != 0 && selling) SellGrain();
}

void TrailerController::TakeGrainFrom(CarController& combine) {
  Animator* unloading = combine.CombineHarvest.get();
  if (combine.CombineHarvestStatus == 0 || HarvestStatus >= 100) {
    SetAnimatorActive(unloading, false);
    return;
  }
  if (timer == 0) {
    timer = kTransferInterval;
    HarvestStatus += 1;
    combine.CombineHarvestStatus -= 1;
  }
  SetAnimatorActive(unloading, true);
}

void TrailerController::SellGrain() {
  SetAnimatorActive(animator.get(), true);
  PlayState* hub = PlayState::manager.in(world());
  HubStatics& statics = PlayState::Statics(world());
  if (statics.currentTutorial == kTutorialSellStep) {
    if (hub) hub->ShowTutorial(kTutorialSellStep + 1);
    statics.currentTutorial = kTutorialSellStep + 1;
  }
  if (timer != 0) return;
  HarvestStatus -= 1;
  timer = kTransferInterval;
  if (hub) hub->myMoney += kGrainUnitPrice;
}

void TrailerController::UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles) {
  for (TrailerAxleInfo& axle : axles) {
    UpdateWheel(axle.leftWheel);
    UpdateWheel(axle.rightWheel);
  }
}

void TrailerController::UpdateWheel(WheelInfo& wheel) {
  PlaceWheelVisual(wheel);
  PhysicsWheel* w = wheel.collider.get();
  if (!w) return;
  if (const SceneObject* towing = tractor.get()) {
    const CarController* car = towing->GetComponent<CarController>();
    if (car && car->brake) {
      // Braking with the towing vehicle: the trailer's torque shared over its wheels.
      w->brakeTorque = trailerBrakeTorque / axleNo;
    } else {
      // Rolling behind it: free wheels with a touch of drive, so the hitch does not shove.
      w->brakeTorque = 0;
      w->motorTorque = kRollingTorque;
    }
    return;
  }
  // A parked trailer holds every wheel at full brake.
  w->brakeTorque = trailerBrakeTorque;
}

void TrailerController::OnTriggerEnter(Collider& other) {
  const SceneObject& zone = other.sceneObject();
  if (zone.CompareTag("SellPlace")) selling = true;
  if (zone.CompareTag("TrailerPlace")) {
    if (CarController* combine = VehicleOfTrigger(other)) carScript = Ref<CarController>(combine);
  }
}

void TrailerController::OnTriggerExit(Collider& other) {
  const SceneObject& zone = other.sceneObject();
  if (zone.CompareTag("SellPlace")) selling = false;
  if (zone.CompareTag("TrailerPlace")) {
    // Driving off stops the combine's unloading, whatever the trailer was doing.
    if (CarController* combine = VehicleOfTrigger(other)) SetAnimatorActive(combine->CombineHarvest.get(), false);
    carScript.reset();
  }
}

void TrailerAxleInfo::Declare(Declaration<TrailerAxleInfo>& d) {
  d.Field("leftWheel", &TrailerAxleInfo::leftWheel).Field("rightWheel", &TrailerAxleInfo::rightWheel);
}

void TrailerController::Declare(Declaration<TrailerController>& d) {
  d.Field("trailerAxleInfos", &TrailerController::trailerAxleInfos)
      .Field("trailerBrakeTorque", &TrailerController::trailerBrakeTorque)
      .Field("animator", &TrailerController::animator)
      .Field("harvest", &TrailerController::harvest)
      .Field("woods", &TrailerController::woods)
      .Field("tractor", &TrailerController::tractor)
      .Field("haveWoods", &TrailerController::haveWoods)
      .Field("HarvestStatus", &TrailerController::HarvestStatus)
      .Field("selling", &TrailerController::selling);
}

}  // namespace furrow
