#pragma once
// The AI car's driving rules on plain numbers: the smooth blend, the cruising throttle, the
// steering toward the next node, the horn's patience, the removal test and the junction exit
// draw. The AI car component (ai_vehicle.h) reads the world and applies them.
#include <functional>

#include "platform/math/vector.h"

namespace furrow {

class Random;

// a + (b − a)·s with s = t²(3 − 2t), t clamped to 0..1.
float Blend(float a, float b, float t);

// The accelerator while cruising: 10 / rotateSpeed / 250 (0.04, or a third of it after a frame
// in which a side sensor saw something).
float CruiseAccel(float rotateSpeed);

struct SteerOutput {
  float targetAngle = 0;  // degrees, −65..65
  float steer = 0;        // −65/60..65/60
};
// Steering toward a target at `localTarget` in the car's frame (x right, z forward), kept
// `sideLength` to its right, with the avoidance bias `steerEvent` (degrees) added.
SteerOutput SteerToward(Vector3 localTarget, float sideLength, float steerEvent, float steer, float steerSpeed);

// The horn's patience: while `blocked` the wait grows by the frame time and the horn sounds
// (returns true) each time it passes 4 seconds; a frame not blocked starts the wait again.
bool HornDue(float& hurnTime, bool blocked, float frameTime);

// A car goes once it is farther than `clearDistance` from the player and no camera sees it.
bool ShouldRemove(float distanceToPlayer, float clearDistance, bool visible);

// An exit is taken when it is not the road just left and it lies less than 10 units toward the
// car's left (no left turns across the oncoming lane).
bool ExitAcceptable(bool isRoadLeft, Vector3 carPosition, Vector3 exitPosition, Vector3 carLeft);

// The exit index 1..ways: 1 at once for a single way; otherwise up to 99 draws until one is
// acceptable, and the last draw when none is.
int DrawExit(int ways, Random& random, const std::function<bool(int)>& acceptable);

}  // namespace furrow
