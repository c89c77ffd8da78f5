#pragma once
// The orbit camera on the main camera's object: it circles a look-at point on the driven
// vehicle (its camera anchor) at a pitch and distance the player changes with one-finger drag
// and two-finger pinch, its yaw relative to the vehicle's heading so it swings round behind the
// vehicle as it turns. Each axis of its position is smoothed; it always looks at the point.
// It runs after every frame update, so it sees the vehicle's final pose of the frame.
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "vehicle/camera_focus.h"

namespace furrow {

class Transform;

class CameraDefault : public Component, public CameraFocus {
 public:
  Ref<Transform> TargetLookAt;  // nothing is done while it is empty
  float Distance = 0;           // current (smoothed) distance
  float DistanceMin = 3;
  float DistanceMax = 10;
  float mouseX = 0;  // yaw offset from the look-at point's yaw, degrees, unbounded
  float mouseY = 0;  // pitch, degrees, kept within Y_MinLimit..Y_MaxLimit
  float startingDistance = 0;
  float desiredDistance = 0;
  float X_MouseSensitivity = 5;  // degrees per pixel of drag
  float Y_MouseSensitivity = 5;
  float MouseWheelSensitivity = 5;  // pinch zoom factor
  float Y_MinLimit = -40;
  float Y_MaxLimit = 80;
  float DistanceSmooth = 0.05f;
  float velocityDistance = 0;
  Vector3 desiredPosition;
  float X_Smooth = 0.05f;  // x and z
  float Y_Smooth = 0.1f;   // height
  float velX = 0;
  float velY = 0;
  float velZ = 0;
  // The camera's smoothed position; others set it to restart the approach from a point.
  Vector3 position;

  // Back to the starting view.
  void Reset();
  static float ClampAngle(float angle, float min, float max);
  // The orbit point at pitch `rotationX` and yaw offset `rotationY`, `distance` from the target.
  Vector3 CalculatePosition(float rotationX, float rotationY, float distance) const;

  // The dashboard shows the vehicle this camera follows.
  Transform* FocusTarget() const override { return TargetLookAt.get(); }
  // A jolt that dies away in about half a second, as strong as the knock and the player's
  // camera-shake setting make it.
  void Knock(float speed) override;
  float jolt() const { return jolt_; }

  void Start() override;
  void LateUpdate() override;

  static void Declare(Declaration<CameraDefault>& d);

 private:
  // Whether the player's fingers are busy driving: the steering wheel held, a pedal down, or
  // steering given by anything but tilt. Drag and pinch are then left alone.
  bool FingersOnTheControls() const;
  // One-finger drag turns and tilts, two-finger pinch zooms.
  void HandlePlayerInput();
  void CalculateDesiredPosition();
  void UpdatePosition();
  float jolt_ = 0;       // 0..1, dying away
  float joltPhase_ = 0;  // s, drives the jolt's wobble
};

}  // namespace furrow
