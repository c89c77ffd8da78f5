// The path follower on a simple vehicle model (a bicycle with the tractor's steering, a
// throttle that pushes and a brake that stops hard): it keeps to the path, slows for bends,
// stops on the last point, and follows a path that passes itself in order.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/dubins_path.h"
#include "autopilot/path_follower.h"

namespace furrow::test {
namespace {

struct Bicycle {
  SteeringGeometry geometry{2.4f, 1, 40, 7};
  GroundPose pose;
  float speed = 0;

  void Step(const DriveCommand& c, float dt) {
    if (c.brake) {
      speed = speed > 0 ? std::max(0.0f, speed - 6 * dt) : std::min(0.0f, speed + 6 * dt);
    } else {
      speed += (3 * c.throttle - 0.1f * speed) * dt;
    }
    const float wheel = c.steer * geometry.MaxAngleAt(speed) * 3.14159265f / 180;
    const float turn = speed * std::tan(wheel) / geometry.wheelbase * dt;  // positive: right
    const float ca = std::cos(turn), sa = std::sin(turn);
    // Turning right rotates the heading from +z towards +x.
    pose.forward = Normalized({pose.forward.x * ca + pose.forward.y * sa, -pose.forward.x * sa + pose.forward.y * ca});
    pose.position += pose.forward * (speed * dt);
  }
};

struct Outcome {
  float worstOffPath = 0;
  float topSpeed = 0;
  float seconds = 0;
  bool arrived = false;
};

Outcome Follow(PathFollower& follower, Bicycle& car, float limit = 120) {
  Outcome run;
  for (; run.seconds < limit; run.seconds += 0.02f) {
    const DriveCommand c = follower.Step({car.pose, car.speed}, car.geometry);
    if (follower.arrived()) {
      run.arrived = true;
      break;
    }
    car.Step(c, 0.02f);
    run.worstOffPath = std::max(run.worstOffPath, follower.crossTrack());
    run.topSpeed = std::max(run.topSpeed, car.speed);
  }
  return run;
}

TEST(PathFollower, KeepsToAnLShapedPathAndStopsOnItsEnd) {
  std::vector<Vector2> corner{{0, 0}, {0, 40}, {40, 40}};
  FollowSettings settings;
  settings.cruiseSpeed = 6;
  PathFollower follower(GroundPath(corner), settings);
  Bicycle car;
  const Outcome run = Follow(follower, car);
  ASSERT_TRUE(run.arrived);
  EXPECT_LT(Vector2::Distance(car.pose.position, {40, 40}), 0.6f);
  EXPECT_LT(std::fabs(car.speed), 0.3f);
  EXPECT_LT(run.worstOffPath, 2.5f) << "the corner is cut, but not by much";
  EXPECT_GT(run.topSpeed, 5.0f);
  EXPECT_LE(run.topSpeed, 6.9f);
}

TEST(PathFollower, FollowsAHeadlandTurnInOrderAndRollsThroughAnOpenEnd) {
  // Up one line, a U-turn, and back down a line ten metres to the right: on the way back the
  // vehicle is never far from the way up, and must not take it for its place.
  GroundPath path(std::vector<Vector2>{{0, 0}, {0, 30}});
  path.Append(DubinsPath({{0, 30}, {0, 1}}, {{10, 30}, {0, -1}}, 5));
  path.Append(GroundPath(std::vector<Vector2>{{10, 30}, {10, 0}}));
  FollowSettings settings;
  settings.cruiseSpeed = 4;
  settings.endSpeed = 2;  // rolls on into what comes next
  PathFollower follower(path, settings);
  Bicycle car;
  float lastProgress = 0;
  bool inOrder = true;
  for (float t = 0; t < 90 && !follower.arrived(); t += 0.02f) {
    car.Step(follower.Step({car.pose, car.speed}, car.geometry), 0.02f);
    inOrder = inOrder && follower.progress() >= lastProgress - 1e-3f;
    lastProgress = follower.progress();
  }
  ASSERT_TRUE(follower.arrived());
  EXPECT_TRUE(inOrder);
  EXPECT_NEAR(car.pose.position.x, 10, 1.0f);
  EXPECT_LT(car.pose.position.y, 1.0f);
  EXPECT_GT(car.speed, 1.0f) << "an open end is passed at its speed, not stopped on";
}

}  // namespace
}  // namespace furrow::test
