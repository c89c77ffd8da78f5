/*
 * Makes traffic cars at a road node and sends them off along the road. Awake settles the node's
 * lane mode and finds the shared settings on the root object. InstantiateCar then passes through
 * countdown, clearance, template, cap and ground checks; a failed check leaves the countdown at 0,
 * so the next call tries again. PlaceCar finally gives the new car its heading, lane and first
 * target.
 */
#include "traffic/vehicle_way.h"

#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_vehicle.h"
#include "traffic/vehicle_ways.h"
#include "traffic/way_mode.h"

namespace furrow {

namespace {

// A new car stands this far above the ground the node's ray finds, and falls onto its wheels.
constexpr float kDropHeight = 1.0f / 30;
// Seconds a node waits after making a car.
constexpr float kMinPause = 1, kMaxPause = 2;

VehicleWay* NodeOf(const Transform* t) { return t ? t->sceneObject().GetComponent<VehicleWay>() : nullptr; }

// Turns the car about its up axis to face `target`.
void Face(Transform& car, const Transform* target) {
  if (!target) return;
  Vector3 at = target->position();
  // Levelling the target to the car's own height keeps the turn free of pitch on slopes.
  at.y = car.position().y;
  // A target straight above or below leaves no direction to face, so the car keeps its rotation.
  if ((at - car.position()).SqrLength() > 0) car.LookAt(at);
}

}  // namespace

bool VehicleWay::IsJunction(const Transform* t) { return t && t->sceneObject().GetComponent<VehicleWays>(); }

void VehicleWay::Awake() {
  current = IsJunction(way_next.get()) ? "next" : "before";
  if (mode == 0) InheritMode();
  AIController = &transform().root();
  // Stays empty when the root has no AIContoller, and InstantiateCar then makes no cars.
  ACScript = AIController->sceneObject().GetComponent<AIContoller>();
}

void VehicleWay::InheritMode() {
  if (!IsJunction(way_before.get()))
    if (const VehicleWay* before = NodeOf(way_before.get()); before && before->mode != 0) {
      mode = before->mode;
      return;
    }
  if (!IsJunction(way_next.get()))
    if (const VehicleWay* next = NodeOf(way_next.get())) mode = next->mode;
}

void VehicleWay::InstantiateCar() {
  World& w = world();
  // The countdown runs only in these calls, so it stands still while nobody calls the node.
  InstantiateTime = math::MoveTowards(InstantiateTime, 0, w.clock().deltaTime());
  if (InstantiateTime != 0) return;
  // In Awake the neighbours may have had no mode yet, so inheriting is tried again here.
  if (mode == 0) InheritMode();

  PhysicsWorld* physics = w.Service<PhysicsWorld>();
  if (!physics) return;
  const Vector3 here = transform().position();
  for (const Ref<Collider>& c : physics->SphereOverlap(here, stopDistance, layers::kAll))
    if (c && c->sceneObject().CompareTag("Vehicle")) return;  // not clear: try again next frame

  AIContoller* settings = ACScript.get();
  if (!settings) return;
  const std::vector<Ref<SceneObject>>& templates = settings->AIVehicle.AIVehiclePerfabs;
  const int count = static_cast<int>(templates.size());
  // With no templates, count is 0, `pick < count` fails and the attempt ends with `aiCar` empty.
  const int pick = w.random().Range(0, count);
  aiCar = pick < count ? templates[static_cast<size_t>(pick)] : Ref<SceneObject>();
  if (!aiCar) return;
  // With maxVehicles at 10, an attempt goes on at a count of 8 and ends at 9.
  if (settings->numVehicles >= settings->AIVehicle.maxVehicles - 1) return;

  // No ground under the node: no car.
  RaycastHit ground;
  if (!physics->Raycast(here, Vector3::Down(), ground, PhysicsWorld::kInfinity, layers::kAll)) return;
  SceneObject* car = w.scenes().Instantiate(*aiCar);
  if (!car) return;
  car->name = kCarName;
  car->transform().SetPositionAndRotation(ground.point + Vector3{0, kDropHeight, 0}, Quaternion::Identity());
  PlaceCar(*car);
  // Activated only after its pose and first target are set.
  car->SetActive(true);
  AiCarCreated = car;
  settings->CountCreatedCar();
  InstantiateTime = w.random().Range(kMinPause, kMaxPause);
}

void VehicleWay::PlaceCar(SceneObject& car) {
  AIVehicle* ai = car.GetComponent<AIVehicle>();
  Transform& pose = car.transform();
  if (!ai) return;
  ai->currentPoint = &transform();
  if (mode == static_cast<int>(WayMode::Side)) {
    random = world().random().Range(1, 3);
    const bool towardBefore = random == 1;
    // `myStatue` names the end opposite to the heading: a car bound for `way_before` gets "next".
    ai->myStatue = towardBefore ? "next" : "before";
    ai->randomStart = towardBefore ? 1 : 2;
    Face(pose, towardBefore ? way_before.get() : way_next.get());
    // Into the right-hand lane. The lane's offset comes from the settings (5 units with their
    // defaults), so a car starts in the lane it will keep.
    const AIContoller* settings = ACScript.get();
    const float lane = settings ? settings->AIVehicle.maxSideLength : 5;
    // The offset is along the car's own x axis, so Face must come first. With a lane of 5, an
    // unscaled car facing +z moves to x + 5, and one facing -z to x - 5.
    pose.SetPosition(pose.TransformPoint({lane, 0, 0}));
    ai->next_point = towardBefore ? way_next : way_before;
  } else {
    // Every mode other than Side lands here, a still unset 0 included: the car stays on the node
    // line and heads for `way_next`.
    ai->myStatue = "before";
    Face(pose, way_next.get());
    ai->next_point = way_next;
  }
}

void VehicleWay::Declare(Declaration<VehicleWay>& d) {
  d.Field("way_next", &VehicleWay::way_next)
      .Field("way_before", &VehicleWay::way_before)
      .Field("stop", &VehicleWay::stop)
      .Field("current", &VehicleWay::current)
      .Field("mode", &VehicleWay::mode)
      .Field("stopDistance", &VehicleWay::stopDistance)
      .Field("AIController", &VehicleWay::AIController)
      .Field("ACScript", &VehicleWay::ACScript)
      .Field("InstantiateTime", &VehicleWay::InstantiateTime)
      .Field("aiCar", &VehicleWay::aiCar)
      .Field("AiCarCreated", &VehicleWay::AiCarCreated)
      .Field("random", &VehicleWay::random)
      .Op("InstantiateCar", &VehicleWay::InstantiateCar);
}

}  // namespace furrow
