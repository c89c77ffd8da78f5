#pragma once
// The driver of one AI car, next to its vehicle controller. Every frame it follows the road
// network node by node in its lane, draws an exit at each junction, halts at red lights,
// swerves from what its two side sensors see and brakes for what its centre sensor sees,
// sounds the horn when kept waiting, and removes the car once it is far from the player and no
// camera sees it. The controller's driver step reads `steer`, `accel` and `brake`.
//
// A car that stands still for `stuckTime` seconds while it waits for no red light (nor for a
// car ahead that waits for one) is taken out of the traffic when no camera sees it; in sight it backs off
// for a moment and tries again, and after `maxBackOffs` tries without reaching its next node it
// goes all the same. So cars that block each other at a junction, or a queue behind a stuck
// car, clear themselves.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "play/component_refs.h"
#include "traffic/way_mode.h"
#include "vehicle/ai_driver.h"

namespace furrow {

class AIContoller;
class AudioSource;
class Renderer;
class SceneObject;
class Transform;

class AIVehicle final : public Component, public AIDriver {
 public:
  Ref<AudioSource> horn;
  Ref<SceneObject> player;  // the object tagged "Player"
  float sideLength = 0;     // lane offset, units to the right of the node line
  float minSideLength = 0, maxSideLength = 0;
  float steerEvent = 0;  // avoidance bias, degrees
  float hurnTime = 0;    // seconds braking for an obstacle
  float targetAngle = 0;
  Ref<Transform> currentPoint;  // the node or junction reached last
  Ref<Transform> wayPoint2;     // the last plain node reached
  int randomStart = 0;          // 1 toward way_before, 2 toward way_next, 0 a centre-line car
  Ref<Transform> next_point;
  std::string myStatue;  // "before": entered at the road's start; "next": at its end
  WayMove wayMove = WayMove::Center;
  bool wayActive = false;
  bool waysActive = false;  // the exit at the current junction is chosen
  int waysRandom = 0;
  Ref<Transform> hitFront;  // the front sensor point
  float clearDistance = 110;
  float nextPointDistance = 5;
  float accel = 0;
  float steer = 0;
  bool brake = false;
  float rotateSpeed = 1;
  Ref<AIContoller> ACScript;
  float steerSpeed = 3;
  Ref<Renderer> body;
  // Waiting and standing, for the stuck rule.
  bool waiting = false;      // halted at a red light, or queued behind a car that is
  float standingTime = 0;    // seconds standing still without such a reason
  float stuckTime = 15;
  float backOffTime = 2;    // seconds of reversing per try
  int backOffs = 0;         // tries since the car last reached a node
  int maxBackOffs = 2;

  // Under this speed (m/s) a car stands.
  static constexpr float kStandingSpeed = 0.5f;

  AIDriverCommand DriverCommand() const override { return {steer, accel, brake}; }

  void Start() override;
  void Update() override;
  // The waypoint step: arrival, the exit draw at a junction, the red light and the next node.
  void AIWayPoints();
  // Draws the exit from the junction of `currentPoint` among its first `ways` roads.
  Transform* RandomWay(Transform* wayPoint, int ways);

  static void Declare(Declaration<AIVehicle>& d);

 private:
  void Sense(float frameTime);
  void Steer();
  void KeepStuckTime(float frameTime, bool visible);
  void BackOff(float frameTime);
  float backing_ = 0;            // seconds of reversing left
  bool atRed_ = false;           // this frame's red light
  bool queued_ = false;          // this frame's centre sensor sees a waiting car
};

}  // namespace furrow
