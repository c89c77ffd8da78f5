#include "autopilot/path_follower.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// How far past the last known place the vehicle may be found in one step, m.
constexpr float kSearchAhead = 12;
// Bends are read over this stretch either side, m.
constexpr float kBendSpan = 1.5f;
}  // namespace

PathFollower::PathFollower(GroundPath path, FollowSettings settings)
    : path_(std::move(path)), settings_(settings) {}

float PathFollower::PlannedSpeed(float speed) const {
  float planned = settings_.cruiseSpeed;
  // The end: stop on it, or arrive at the end speed.
  const float toEnd = remaining() - settings_.arriveTolerance * 0.5f;
  const float stopping = StoppingSpeed(toEnd, settings_.decel);
  planned = std::min(planned, std::sqrt(settings_.endSpeed * settings_.endSpeed + stopping * stopping));
  // The bends within braking distance (and a little more).
  const float reach = speed * speed / (2 * settings_.decel) + settings_.lookahead + 2;
  for (float d = 0; d <= reach && progress_ + d <= path_.length(); d += 1.0f) {
    const float bend = BendSpeed(path_.CurvatureAt(progress_ + d, kBendSpan), settings_.lateralAccel,
                                 settings_.cruiseSpeed);
    const float slowing = StoppingSpeed(d, settings_.decel);
    planned = std::min(planned, std::sqrt(bend * bend + slowing * slowing));
  }
  return planned;
}

DriveCommand PathFollower::Step(const VehicleState& vehicle, const SteeringGeometry& geometry) {
  DriveCommand command;
  if (path_.points().size() < 2) {
    arrived_ = true;
    return DriveCommand::Hold();
  }
  const Vector2 at = vehicle.reference.position;
  progress_ = path_.Project(at, progress_, progress_ + kSearchAhead);
  crossTrack_ = Vector2::Distance(path_.PointAt(progress_), at);

  // Past the end (the vehicle stands beyond the last point, on its last stretch) counts as
  // there too.
  const float beyond = Vector2::Dot(at - path_.back(), path_.DirectionAt(path_.length()));
  const bool atEnd = remaining() <= settings_.arriveTolerance || (beyond > 0 && remaining() < kSearchAhead);
  if (atEnd && (settings_.endSpeed > 0 || std::fabs(vehicle.speed) < 0.3f)) {
    arrived_ = true;
    return settings_.endSpeed > 0 ? DriveCommand{0, 0, false} : DriveCommand::Hold();
  }

  const float speed = std::max(0.0f, vehicle.speed);
  const float lookahead = settings_.lookahead + settings_.lookaheadGain * speed;
  Vector2 target = path_.PointAt(progress_ + lookahead);
  // Near the end the look-ahead point runs out: aim past the end along the last direction.
  const float short_by = progress_ + lookahead - path_.length();
  if (short_by > 0) target = path_.back() + path_.DirectionAt(path_.length()) * short_by;
  command.steer = geometry.SteerFor(PursuitCurvature(vehicle.reference, target), speed);

  const SpeedControl control;
  control.Apply(vehicle.speed, atEnd ? 0.0f : PlannedSpeed(speed), command);
  return command;
}

}  // namespace furrow
