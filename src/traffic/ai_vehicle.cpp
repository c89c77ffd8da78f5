/*
 * Drives one traffic car by leaving accel, brake and steer in its own fields. Start picks a lane
 * and a direction; Update then tests for removal, sets the cruising throttle, reads the sensors,
 * sounds the horn, advances along the road nodes and steers. Last comes either the stuck timer or
 * a back-off, which overrides the controls set before it. On a plain node the car follows the
 * node's links; at a junction RandomWay draws an exit and takes the lane, the direction and the
 * end of the road from it. The order matters, since later steps overwrite or add to what earlier
 * ones set.
 */
#include "traffic/ai_vehicle.h"

#include <algorithm>
#include <charconv>

#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_driving_rules.h"
#include "traffic/vehicle_way.h"
#include "traffic/vehicle_ways.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// The car brakes when its front comes this close to the player.
constexpr float kPlayerClearance = 2;
// A centre-line car keeps within this of the node line.
constexpr float kCentreLane = 0.5f;

struct Sensor {
  Vector3 origin;     // in the front sensor's frame (its scale applies)
  Vector3 direction;  // in the front sensor's frame
  float length;
  int side;  // −1 left, 0 centre, +1 right
};
// The side rays splay outward by atan(1.5 / 6), about 14 degrees. The table's order is the order
// in which Sense applies the hits.
constexpr Sensor kSensors[] = {
    {{-10, 0, 0}, {-1.5f, 0, 6}, 6, -1},
    {{0, 0, 0}, {0, 0, 8}, 8, 0},
    {{10, 0, 0}, {1.5f, 0, 6}, 6, 1},
};
// A side sensor's hit turns the car this far away from it, and slows it.
constexpr float kSwerveAngle = 60;
constexpr float kSwerveRate = 8;
constexpr float kSwerveThrottleDivisor = 3;
constexpr float kSwerveFade = 5;

// A node's number, read from its name; 0 when the name is no number.
int NodeNumber(const Transform& node) {
  const std::string& name = node.sceneObject().name;
  int number = 0;
  // from_chars leaves number at 0 when nothing parses or the value overflows, and stops at the
  // first character that is no digit: "12b" gives 12, "Node1" gives 0.
  std::from_chars(name.data(), name.data() + name.size(), number);
  return number;
}

}  // namespace

void AIVehicle::Start() {
  World& w = world();
  if (SceneObject* root = w.FindByPath("/AIContoller")) ACScript = root->GetComponent<AIContoller>();
  player = w.FindWithTag("Player");
  // Must come before the lane draw below, which uses these limits. Without the settings object,
  // the car's own values stand.
  if (const AIContoller* settings = ACScript.get()) {
    minSideLength = settings->AIVehicle.minSideLength;
    maxSideLength = settings->AIVehicle.maxSideLength;
  }
  Random& random = w.random();
  // 2 and 1 start in the side lane, heading along way_next and way_before; 0 starts near the
  // centre line along way_next. Other values leave lane and direction as they were set.
  switch (randomStart) {
    case 2:
      wayMove = WayMove::Right;
      sideLength = random.Range(minSideLength, maxSideLength);
      break;
    case 1:
      wayMove = WayMove::Left;
      sideLength = random.Range(minSideLength, maxSideLength);
      break;
    case 0:
      wayMove = WayMove::Right;
      sideLength = random.Range(-kCentreLane, kCentreLane);
      break;
    default:
      break;
  }
}

void AIVehicle::Update() {
  World& w = world();
  const float frameTime = w.clock().deltaTime();
  const SceneObject* you = player.get();
  const Renderer* shown = body.get();
  // A car without a body counts as unseen, so distance alone decides its removal.
  const bool visible = shown && shown->isVisible();

  // Far away and out of sight: gone at the end of the frame.
  if (you && ShouldRemove(Vector3::Distance(transform().position(), you->transform().position()), clearDistance, visible))
    w.Destroy(sceneObject());

  const CarController* car = sceneObject().GetComponent<CarController>();
  // Leaves accel, brake and steer as the last full pass set them.
  if (car && car->inputs.vehicleMode == VehicleMode::Empty) return;

  brake = false;
  // Uses the rotateSpeed Sense left in the previous frame, so a swerve slows the car one frame
  // later. The reset to 1 has to come after this.
  accel = CruiseAccel(rotateSpeed);
  // At 60 frames a second the share is 5 / 60, which Blend turns into about 0.02: a bias of 60
  // degrees falls to about 58.8 in one frame.
  if (steerEvent != 0) steerEvent = Blend(steerEvent, 0, kSwerveFade * frameTime);
  rotateSpeed = 1;
  const Transform* front = hitFront.get();
  // Sense dereferences hitFront without a test and relies on this return.
  if (!front) return;
  // A plain assignment, so it has to precede Sense, which just turns the brake on; after it, this
  // line would erase a sensor's hit.
  brake = you && Vector3::Distance(front->position(), you->transform().position()) < kPlayerClearance;
  Sense(frameTime);

  // The horn answers an obstacle, never a red light (set by the waypoint step below).
  if (HornDue(hurnTime, brake, frameTime))
    if (AudioSource* sound = horn.get()) sound->Play();

  atRed_ = false;
  // Remembered so that arriving at a new node can be told below: that is progress, and it clears
  // the count of back-offs.
  const Transform* reached = currentPoint.get();
  AIWayPoints();
  if (currentPoint.get() != reached) backOffs = 0;
  // After AIWayPoints, so the car steers for a newly chosen node in the same frame.
  Steer();
  // While the car backs off, its standing time is not counted.
  if (backing_ > 0) BackOff(frameTime);
  else KeepStuckTime(frameTime, visible);
}

void AIVehicle::Sense(float frameTime) {
  // Cleared before the physics test, so an old queue state does not linger when there is no
  // physics world.
  queued_ = false;
  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  if (!physics) return;
  const Transform& front = *hitFront;
  for (const Sensor& sensor : kSensors) {
    RaycastHit hit;
    if (!physics->Raycast(front.TransformPoint(sensor.origin), front.TransformDirection(sensor.direction), hit,
                          sensor.length))
      continue;
    if (sensor.side == 0) {
      brake = true;
      const Transform* struck = hit.transform.get();
      const AIVehicle* ahead = struck ? struck->sceneObject().GetComponent<AIVehicle>() : nullptr;
      // The car ahead's flag is the one it last worked out, so a wait at a red light passes back
      // along the queue from car to car.
      queued_ = ahead && ahead->waiting;
    } else {
      rotateSpeed = kSwerveThrottleDivisor;
      // A hit on the right (side +1) pulls the bias toward -60, which is left. At 60 frames a
      // second the first such frame moves it from 0 to about -2.9 degrees.
      steerEvent = Blend(steerEvent, -static_cast<float>(sensor.side) * kSwerveAngle, kSwerveRate * frameTime);
    }
  }
}

void AIVehicle::Steer() {
  const Transform* target = next_point.get();
  // With no target, the last steer and targetAngle stay in force.
  if (!target) return;
  const SteerOutput out =
      SteerToward(transform().InverseTransformPoint(target->position()), sideLength, steerEvent, steer, steerSpeed);
  targetAngle = out.targetAngle;
  steer = out.steer;
}

void AIVehicle::KeepStuckTime(float frameTime, bool visible) {
  const CarController* car = sceneObject().GetComponent<CarController>();
  const float speed = car ? car->speed : 0;
  waiting = atRed_ || queued_;
  // Waiting at a light or in a queue is not being stuck, so the timer starts over.
  if (speed >= kStandingSpeed || waiting) {
    standingTime = 0;
    return;
  }
  standingTime += frameTime;
  if (standingTime <= stuckTime) return;
  standingTime = 0;
  // An unseen car goes at the first timeout. A visible one backs off first: with maxBackOffs at 2,
  // the third timeout without a new node removes it even in view.
  if (!visible || backOffs >= maxBackOffs) {
    world().Destroy(sceneObject());
    return;
  }
  backOffs += 1;
  backing_ = backOffTime;
}

void AIVehicle::BackOff(float frameTime) {
  // Stops at exactly 0, which hands the next frame back to the stuck timer.
  backing_ = std::max(0.0f, backing_ - frameTime);
  // Passing 1 gives the full cruising throttle in reverse, -0.04, whatever the side sensors
  // reported.
  accel = -CruiseAccel(1);
  brake = false;
  // Replaces what Steer just set, so the car backs straight and later blends its steering from 0.
  steer = 0;
}

void AIVehicle::AIWayPoints() {
  const Transform* front = hitFront.get();
  if (Transform* next = next_point.get(); next && front) {
    const VehicleWays* junction = next->sceneObject().GetComponent<VehicleWays>();
    // A junction sets its own arrival radius; plain nodes share the car's nextPointDistance.
    const float radius = junction ? junction->stopDistance : nextPointDistance;
    if (Vector3::Distance(front->position(), next->position()) < radius && next != currentPoint.get())
      currentPoint = next;
  }
  Transform* here = currentPoint.get();
  if (!here) return;
  if (const VehicleWays* junction = here->sceneObject().GetComponent<VehicleWays>()) {
    // One draw per visit: without the flag the car would pick a new exit every frame it spends at
    // the junction. Reaching a plain node clears it.
    if (!waysActive) {
      next_point = RandomWay(next_point.get(), junction->ways);
      waysActive = true;
    }
    return;
  }
  const VehicleWay* node = here->sceneObject().GetComponent<VehicleWay>();
  if (!node) return;
  // A light stops the cars leaving the road here, not those that came in here.
  const bool leaving = (node->current == "next" && myStatue == "before") || (node->current == "before" && myStatue == "next");
  // Update clears both flags each pass, so the car brakes for as long as stop is set and drives on
  // once it is not.
  if (leaving && node->stop) {
    brake = true;
    atRed_ = true;
  }
  // wayPoint2 keeps the plain node last used, by which RandomWay recognises the road the car came
  // from.
  if (wayMove == WayMove::Right) {
    wayPoint2 = here;
    next_point = node->way_next;
  } else if (wayMove == WayMove::Left) {
    wayPoint2 = here;
    next_point = node->way_before;
  }
  waysActive = false;
}

Transform* AIVehicle::RandomWay(Transform* wayPoint, int ways) {
  const Transform* here = currentPoint.get();
  const VehicleWays* junction = here ? here->sceneObject().GetComponent<VehicleWays>() : nullptr;
  if (!junction) return wayPoint;
  const Vector3 position = transform().position();
  const Vector3 left = -transform().right();
  wayActive = false;
  // wayActive ends up holding the verdict on the last draw, so it is false when no draw was
  // acceptable, and also for a single way, which is taken untested.
  waysRandom = DrawExit(ways, world().random(), [&](int k) {
    const Transform* exit = junction->Way(k);
    wayActive = exit && ExitAcceptable(exit == wayPoint2.get(), position, exit->position(), left);
    return wayActive;
  });
  Transform* exit = junction->Way(waysRandom);
  // An exit with no node behind it keeps the target passed in, along with the old lane and
  // direction.
  if (!exit) return wayPoint;
  Random& random = world().random();
  sideLength = junction->WayModeOf(waysRandom) == static_cast<int>(WayMode::Side)
                   ? random.Range(minSideLength, maxSideLength)
                   : random.Range(-kCentreLane, kCentreLane);
  // Exits named 1, or with no number, are followed along way_next; 2 and above along way_before.
  wayMove = NodeNumber(*exit) < 2 ? WayMove::Right : WayMove::Left;
  // Records the end the car enters by. A car entering at "before" then obeys the light at "next",
  // and the reverse.
  if (const VehicleWay* node = exit->sceneObject().GetComponent<VehicleWay>()) myStatue = node->current;
  return exit;
}

// atRed_, queued_ and backing_ are not declared: the first two are worked out again in each full
// pass, and the third is a running countdown.
void AIVehicle::Declare(Declaration<AIVehicle>& d) {
  d.Field("horn", &AIVehicle::horn)
      .Field("player", &AIVehicle::player)
      .Field("sideLength", &AIVehicle::sideLength)
      .Field("minSideLength", &AIVehicle::minSideLength)
      .Field("maxSideLength", &AIVehicle::maxSideLength)
      .Field("steerEvent", &AIVehicle::steerEvent)
      .Field("hurnTime", &AIVehicle::hurnTime)
      .Field("targetAngle", &AIVehicle::targetAngle)
      .Field("currentPoint", &AIVehicle::currentPoint)
      .Field("wayPoint2", &AIVehicle::wayPoint2)
      .Field("randomStart", &AIVehicle::randomStart)
      .Field("next_point", &AIVehicle::next_point)
      .Field("myStatue", &AIVehicle::myStatue)
      .Field("wayMove", &AIVehicle::wayMove)
      .Field("wayActive", &AIVehicle::wayActive)
      .Field("waysActive", &AIVehicle::waysActive)
      .Field("waysRandom", &AIVehicle::waysRandom)
      .Field("hitFront", &AIVehicle::hitFront)
      .Field("clearDistance", &AIVehicle::clearDistance)
      .Field("nextPointDistance", &AIVehicle::nextPointDistance)
      .Field("accel", &AIVehicle::accel)
      .Field("steer", &AIVehicle::steer)
      .Field("brake", &AIVehicle::brake)
      .Field("rotateSpeed", &AIVehicle::rotateSpeed)
      .Field("ACScript", &AIVehicle::ACScript)
      .Field("steerSpeed", &AIVehicle::steerSpeed)
      .Field("body", &AIVehicle::body)
      .Field("waiting", &AIVehicle::waiting)
      .Field("standingTime", &AIVehicle::standingTime)
      .Field("stuckTime", &AIVehicle::stuckTime)
      .Field("backOffTime", &AIVehicle::backOffTime)
      .Field("backOffs", &AIVehicle::backOffs)
      .Field("maxBackOffs", &AIVehicle::maxBackOffs);
}

}  // namespace furrow
