#include "autopilot/hitch_task.h"

#include <algorithm>
#include <cmath>

#include "autopilot/autopilot.h"
#include "autopilot/route_planner.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

// The approach stops this far from the implement's end, m.
constexpr float kApproachGap = 3.0f;
constexpr int kMaxTries = 3;
// The way in to an implement must be clear this far out from where the approach stops, m.
constexpr float kClearLane = 12;

// The solid box of an object, in its own frame.
bool BoxOf(const SceneObject& object, Vector3& centre, Vector3& size) {
  for (const BoxCollider* box : object.GetComponents<BoxCollider>())
    if (!box->isTrigger) {
      centre = box->center;
      size = box->size;
      return true;
    }
  return false;
}

// How far the vehicle's front reaches ahead of its origin, m.
float FrontReach(const CarController& car) {
  float reach = 1.5f;
  for (const BoxCollider* box : car.sceneObject().GetComponents<BoxCollider>())
    if (!box->isTrigger) reach = std::max(reach, box->center.z + box->size.z / 2);
  return reach;
}

}  // namespace

HitchTask::HitchTask(std::string what, Ref<Transform> implement, DriveOptions options)
    : what_(std::move(what)), implement_(std::move(implement)), options_(options) {}

bool HitchTask::Hitched(Autopilot& pilot) const {
  const CarController* car = pilot.Driven();
  const Transform* implement = implement_.get();
  return car && implement && car->connectBack && car->connectedVehicle.get() == implement;
}

bool HitchTask::PlanApproach(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  Transform* implement = implement_.get();
  if (!car || !implement || ++tries_ > kMaxTries) return false;
  Vector3 centre, size{2, 1, 2};
  BoxOf(implement->sceneObject(), centre, size);
  const Vector2 middle = OnGround(implement->TransformPoint(centre));
  const Vector2 along = Normalized(OnGround(implement->forward()));
  const Vector2 side{along.y, -along.x};
  // Come in at the end (or side) of the box that faces the vehicle, unless something stands in
  // the way in to it (another implement left in front of it): then at the next best one.
  const Vector2 toVehicle = ReadVehicle(*car).pose.position - middle;
  struct Face {
    Vector2 out;
    float half;
  };
  Face faces[] = {{along, size.z / 2}, {-along, size.z / 2}, {side, size.x / 2}, {-side, size.x / 2}};
  std::sort(std::begin(faces), std::end(faces), [&](const Face& a, const Face& b) {
    return Vector2::Dot(a.out, toVehicle) > Vector2::Dot(b.out, toVehicle);
  });
  Obstacles obstacles = ObstaclesFor(pilot.world(), *car, options_.clearance);
  obstacles.Ignore(implement->root().sceneObject());
  const float reach = FrontReach(*car);
  const Face* best = &faces[0];
  for (const Face& f : faces) {
    const Vector2 stop = middle + f.out * (f.half + reach + kApproachGap);
    const GroundPath lane(std::vector<Vector2>{stop + f.out * kClearLane, stop});
    if (PathClear(lane, obstacles)) {
      best = &f;
      break;
    }
  }
  touch_ = middle;
  const float standOff = best->half + reach + kApproachGap;
  const RouteGoal stop{middle + best->out * standOff, true, -best->out};
  approach_ = std::make_unique<GoToTask>(what_ + ": approach", stop, options_);
  creepLeft_ = standOff + 1.5f;
  phase_ = Phase::Approach;
  return true;
}

TaskState HitchTask::Frame(Autopilot& pilot) {
  if (Hitched(pilot)) return TaskState::Done;
  const CarController* car = pilot.Driven();
  // Nothing to do with another implement on: that is the script's mistake, not a way in.
  if (!car || car->connectBack) return TaskState::Failed;
  if (!approach_ && !PlanApproach(pilot)) return TaskState::Failed;
  switch (phase_) {
    case Phase::Approach: {
      const TaskState s = approach_->Frame(pilot);
      if (s == TaskState::Failed) return TaskState::Failed;
      if (s == TaskState::Done) {
        phase_ = Phase::Creep;
        creepFrom_ = ReadVehicle(*car).pose.position;
      }
      break;
    }
    case Phase::Creep:
      // Through where the implement was without taking it: back off and come in again.
      if (Vector2::Distance(ReadVehicle(*car).pose.position, creepFrom_) > creepLeft_) {
        pilot.Note("through the implement without taking it: backing off to come in again");
        phase_ = Phase::Back;
        backLeft_ = 2.5f;
      }
      break;
    case Phase::Back:
      if (backLeft_ <= 0 && !PlanApproach(pilot)) return TaskState::Failed;
      break;
  }
  return TaskState::Running;
}

DriveCommand HitchTask::Drive(Autopilot& pilot) {
  const CarController* car = pilot.Driven();
  if (!car) return DriveCommand::Hold();
  switch (phase_) {
    case Phase::Approach:
      return approach_ ? approach_->Drive(pilot) : DriveCommand::Hold();
    case Phase::Creep: {
      const VehicleReading v = ReadVehicle(*car);
      DriveCommand c;
      c.steer = v.geometry.SteerFor(PursuitCurvature(v.state().reference, touch_), v.speed);
      SpeedControl().Apply(v.speed, kCreepSpeed, c);
      return c;
    }
    case Phase::Back:
      backLeft_ -= pilot.world().clock().deltaTime();
      return {0, -0.5f, false};
  }
  return DriveCommand::Hold();
}

}  // namespace furrow
