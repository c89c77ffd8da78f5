#pragma once
// Drives a vehicle along a ground path: pure pursuit on a point ahead on the path, at a speed
// planned for the bends ahead and, at the end, for stopping on the last point (or rolling
// through it at `endSpeed`). It keeps its place on the path, so a path that comes back past
// itself (a headland turn) is followed in order.
#include "autopilot/ground_path.h"
#include "autopilot/steering_law.h"

namespace furrow {

struct FollowSettings {
  float cruiseSpeed = 5;      // m/s on the straight
  float endSpeed = 0;         // m/s at the last point; 0 stops there
  float lookahead = 2.5f;     // m ahead at standstill ...
  float lookaheadGain = 0.6f;  // ... plus this many seconds of travel
  float lateralAccel = 1.2f;  // m/s² allowed in bends
  float decel = 1.5f;         // m/s² planned for slowing down
  float arriveTolerance = 0.4f;  // m short of the end that counts as there
};

// What the follower knows of the vehicle this step.
struct VehicleState {
  GroundPose reference;  // the fixed axle's middle, facing ahead
  float speed = 0;       // forward speed, m/s (negative backwards)
};

class PathFollower {
 public:
  PathFollower() = default;
  PathFollower(GroundPath path, FollowSettings settings);

  DriveCommand Step(const VehicleState& vehicle, const SteeringGeometry& geometry);

  const GroundPath& path() const { return path_; }
  const FollowSettings& settings() const { return settings_; }
  float progress() const { return progress_; }
  float remaining() const { return path_.length() - progress_; }
  // How far the vehicle is beside the path at its place on it, m.
  float crossTrack() const { return crossTrack_; }
  // At the end (and, for a stop there, standing).
  bool arrived() const { return arrived_; }

 private:
  float PlannedSpeed(float speed) const;
  GroundPath path_;
  FollowSettings settings_;
  float progress_ = 0;
  float crossTrack_ = 0;
  bool arrived_ = false;
};

}  // namespace furrow
