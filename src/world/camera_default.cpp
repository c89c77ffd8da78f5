#include "world/camera_default.h"

#include <algorithm>
#include <cmath>

#include "platform/math/quaternion.h"
#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/camera_comfort.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"
#include "vehicle/driven_vehicle.h"
#include "vehicle/steering_wheel.h"

namespace furrow {

namespace {

// The pitch the camera starts at and returns to on Reset, degrees above the vehicle.
constexpr float kStartPitch = 10;
// Pinch zoom: this many pixels of change in finger spread make one unit of `MouseWheelSensitivity`.
constexpr float kPinchPixels = 10;
// A knock at this speed jolts the camera fully: this far, dying away over this long.
constexpr float kFullJoltSpeed = 10;  // m/s
constexpr float kJoltMetres = 0.25f;
constexpr float kJoltSeconds = 0.5f;

}  // namespace

void CameraDefault::Start() {
  mouseX = 0;
  mouseY = kStartPitch;
  Distance = math::Clamp(Distance, DistanceMin, DistanceMax);
  startingDistance = Distance;
  desiredDistance = Distance;
}

void CameraDefault::Reset() {
  mouseX = 0;
  mouseY = kStartPitch;
  desiredDistance = startingDistance;
  Distance = startingDistance;
}

float CameraDefault::ClampAngle(float angle, float min, float max) {
  // Whole turns first, stepping by 360 until within -360..360 (so 720 leaves 360). Far-off
  // values take the remainder instead, which ends in the same place without looping for ever
  // on a huge or infinite angle.
  if (std::isfinite(angle) && std::fabs(angle) > 720) {
    const float turns = std::fmod(angle, 360.0f);
    angle = turns != 0 ? turns : std::copysign(360.0f, angle);
  }
  if (std::isfinite(angle)) {
    while (angle < -360) angle += 360;
    while (angle > 360) angle -= 360;
  }
  return math::Clamp(angle, min, max);
}

Vector3 CameraDefault::CalculatePosition(float rotationX, float rotationY, float distance) const {
  const Transform* target = TargetLookAt.get();
  const Vector3 centre = target ? target->position() : Vector3::Zero();
  const float yaw = (target ? target->eulerAngles().y : 0) + rotationY;
  // Behind the point, pitched up about x, then turned about the vertical with the target; as
  // far as the player's comfort setting scales the distance.
  const float comfort = ReadCameraComfort(world().Service<SettingsStore>()).distance;
  return centre + Quaternion::Euler(rotationX, yaw, 0) * Vector3(0, 0, -distance * comfort);
}

bool CameraDefault::FingersOnTheControls() const {
  if (const SteeringWheel* wheel = sceneObject().GetComponent<SteeringWheel>(); wheel && wheel->isHold) return true;
  const DrivenVehicle* roster = sceneObject().GetComponent<DrivenVehicle>();
  const CarController* car = roster ? roster->DrivenController() : nullptr;
  if (!car) return false;
  if (car->inputs.accelFwd != 0 || car->inputs.accelBack != 0) return true;
  if (car->inputs.steer != 0) {
    // Tilt steering leaves the fingers free; any other steering means a finger is on it.
    const PlayState* hub = PlayState::manager.in(world());
    const Transform* tilt = hub ? hub->AccelUI.get() : nullptr;
    if (!tilt || !tilt->sceneObject().activeSelf()) return true;
  }
  return false;
}

void CameraDefault::HandlePlayerInput() {
  if (FingersOnTheControls()) return;
  const Input& input = world().input();
  if (input.touchCount() == 1) {
    const Touch& touch = input.GetTouch(0);
    if (touch.phase != TouchPhase::Moved) return;
    mouseX += touch.deltaPosition.x * X_MouseSensitivity;
    mouseY = ClampAngle(mouseY - touch.deltaPosition.y * Y_MouseSensitivity, Y_MinLimit, Y_MaxLimit);
  } else if (input.touchCount() == 2) {
    const Touch& a = input.GetTouch(0);
    const Touch& b = input.GetTouch(1);
    const float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = Vector2::Distance(a.position, b.position);
    desiredDistance =
        math::Clamp(Distance + (before - now) / -kPinchPixels * MouseWheelSensitivity, DistanceMin, DistanceMax);
  }
}

void CameraDefault::CalculateDesiredPosition() {
  const float dt = world().clock().deltaTime();
  Distance = math::SmoothDamp(Distance, desiredDistance, velocityDistance, DistanceSmooth, dt);
  desiredPosition = CalculatePosition(mouseY, mouseX, Distance);
}

void CameraDefault::UpdatePosition() {
  const float dt = world().clock().deltaTime();
  position.x = math::SmoothDamp(position.x, desiredPosition.x, velX, X_Smooth, dt);
  position.y = math::SmoothDamp(position.y, desiredPosition.y, velY, Y_Smooth, dt);
  position.z = math::SmoothDamp(position.z, desiredPosition.z, velZ, X_Smooth, dt);
  // A knock's jolt shakes the drawn camera only: the smoothed orbit goes on undisturbed.
  Vector3 shaken = position;
  if (jolt_ > 0) {
    joltPhase_ += dt;
    const float amplitude = kJoltMetres * jolt_;
    shaken += Vector3(std::sin(joltPhase_ * 37.f), std::sin(joltPhase_ * 53.f + 1.3f), std::sin(joltPhase_ * 41.f + 2.1f)) * amplitude;
    jolt_ = std::max(0.f, jolt_ - dt / kJoltSeconds);
  }
  transform().SetPosition(shaken);
  transform().LookAt(TargetLookAt->position(), Vector3::Up());
}

void CameraDefault::Knock(float speed) {
  const float shake = ReadCameraComfort(world().Service<SettingsStore>()).shake;
  jolt_ = std::min(1.f, std::max(jolt_, speed / kFullJoltSpeed * shake));
  joltPhase_ = 0;
}

void CameraDefault::LateUpdate() {
  if (!TargetLookAt) return;
  HandlePlayerInput();
  CalculateDesiredPosition();
  UpdatePosition();
}

void CameraDefault::Declare(Declaration<CameraDefault>& d) {
  d.Field("TargetLookAt", &CameraDefault::TargetLookAt)
      .Field("Distance", &CameraDefault::Distance)
      .Field("DistanceMin", &CameraDefault::DistanceMin)
      .Field("DistanceMax", &CameraDefault::DistanceMax)
      .Field("mouseX", &CameraDefault::mouseX)
      .Field("mouseY", &CameraDefault::mouseY)
      .Field("startingDistance", &CameraDefault::startingDistance)
      .Field("desiredDistance", &CameraDefault::desiredDistance)
      .Field("X_MouseSensitivity", &CameraDefault::X_MouseSensitivity)
      .Field("Y_MouseSensitivity", &CameraDefault::Y_MouseSensitivity)
      .Field("MouseWheelSensitivity", &CameraDefault::MouseWheelSensitivity)
      .Field("Y_MinLimit", &CameraDefault::Y_MinLimit)
      .Field("Y_MaxLimit", &CameraDefault::Y_MaxLimit)
      .Field("DistanceSmooth", &CameraDefault::DistanceSmooth)
      .Field("velocityDistance", &CameraDefault::velocityDistance)
      .Field("desiredPosition", &CameraDefault::desiredPosition)
      .Field("X_Smooth", &CameraDefault::X_Smooth)
      .Field("Y_Smooth", &CameraDefault::Y_Smooth)
      .Field("velX", &CameraDefault::velX)
      .Field("velY", &CameraDefault::velY)
      .Field("velZ", &CameraDefault::velZ)
      .Field("position", &CameraDefault::position)
      .Op("Reset", &CameraDefault::Reset);
}

}  // namespace furrow
