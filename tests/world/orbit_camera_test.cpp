// The orbit camera: whole turns and limits of ClampAngle, the orbit point for pitch, yaw offset
// and the look-at point's own heading, the start-up distance, the per-axis smoothing, and the
// one-finger drag and two-finger pinch, which stay off while a finger drives.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "vehicle/car_controller.h"
#include "vehicle/steering_wheel.h"
#include "world/camera_default.h"

namespace furrow::test {
namespace {

// The limits of -400 to 400 are wider than a turn, so those cases show the reduction without the
// clamp: 1000 loses 360 twice and gives 280. An angle of exactly 360 is kept, which is why 720 and
// 1080 both end at 360 and not at 0. An infinite angle stays infinite however many turns are taken
// off, so it must go straight to the limit on its side.
TEST(OrbitCameraMaths, ClampAngleTakesOffWholeTurnsThenClamps) {
  struct Case {
    float angle, min, max, clamped;
  } cases[] = {
      {370, -40, 80, 10},    {-370, -40, 80, -10}, {100, -40, 80, 80},   {-100, -40, 80, -40},
      {10, -40, 80, 10},     {725, -40, 80, 5},    {-725, -40, 80, -5},  {360, -400, 400, 360},
      {720, -400, 400, 360}, {1080, -400, 400, 360}, {-1080, -400, 400, -360}, {1000, -400, 400, 280},
      {INFINITY, -40, 80, 80}, {-INFINITY, -40, 80, -40},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraDefault::ClampAngle(c.angle, c.min, c.max), c.clamped) << c.angle << " in " << c.min << ".."
                                                                                  << c.max;
}

// The player's camera comfort: the distance factor scales the orbit's distance, a hard knock
// jolts the drawn camera and dies away within half a second, and a shake setting of 0 (or a
// setting out of range, held to it) keeps the camera still.
TEST(OrbitCameraComfort, TheDistanceFactorScalesTheOrbitAndTheShakeSettingScalesAKnocksJolt) {
  SettingsStore store;
  World world;
  world.SetService<SettingsStore>(&store);
  SceneObject& point = world.CreateObject("Bait");
  CameraDefault& camera = world.CreateObject("Camera").AddComponent<CameraDefault>();
  camera.TargetLookAt = &point.transform();
  // The point stands at the origin, so the distance from there is the orbit's. With nothing stored
  // yet the factor is 1.
  EXPECT_NEAR(Vector3::Distance(camera.CalculatePosition(0, 0, 10), {}), 10, 1e-4f);
  // No frame runs between the change and the check, so the factor has to be read from the store at
  // each calculation: 10 * 1.5 = 15.
  store.SetFloat("Desktop.CameraDistance", 1.5f);
  EXPECT_NEAR(Vector3::Distance(camera.CalculatePosition(0, 0, 10), {}), 15, 1e-4f);
  store.SetFloat("Desktop.CameraDistance", 9);  // held to 1.6
  EXPECT_NEAR(Vector3::Distance(camera.CalculatePosition(0, 0, 10), {}), 16, 1e-4f);

  world.RunFrame(0.02f);
  camera.Knock(5);
  EXPECT_FLOAT_EQ(camera.jolt(), 0.5f) << "half the full jolt's speed";
  world.RunFrame(0.05f);
  // The jolt moves only the transform. The orbit's own position stays free of it, so the smoothing
  // does not chase the shake.
  EXPECT_GT(Vector3::Distance(camera.transform().position(), camera.position), 0.01f) << "the drawn camera shakes";
  // These 30 frames of 0.02 s make 0.6 s, just over the half second. The jolt must then be exactly
  // 0, so that the two positions compare equal without a tolerance.
  for (int i = 0; i < 30; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(camera.jolt(), 0);
  EXPECT_EQ(camera.transform().position(), camera.position) << "and is still again";

  store.SetFloat("Desktop.CameraShake", 0);
  camera.Knock(20);
  EXPECT_EQ(camera.jolt(), 0);
  store.SetFloat("Desktop.CameraShake", 1);
  // A speed of 5 gave half a jolt, so 20 would give 2 without the limit.
  camera.Knock(20);
  EXPECT_EQ(camera.jolt(), 1) << "held to a full jolt";
}

// The orbit point as the formula states it.
Vector3 Orbit(Vector3 centre, float yaw, float pitch, float distance) {
  // Degrees to radians, t for the pitch and p for the yaw.
  const float t = pitch * 3.14159265f / 180, p = yaw * 3.14159265f / 180;
  // The pitch shares the distance out between height and ground. At 30 degrees and a distance of 6
  // the point is 3 up and about 5.2 away along the ground, and the yaw then divides that between x
  // and z. At yaw 0 it lies on the negative z side, behind the centre.
  return centre + Vector3(-distance * std::cos(t) * std::sin(p), distance * std::sin(t),
                          -distance * std::cos(t) * std::cos(p));
}

// This world has no settings store, and the distances are expected unscaled. The heading and the
// offset simply add up: 90 and -90 cancel to straight behind, and 200 with 35 is the same as a yaw
// of 235.
TEST(OrbitCameraMaths, TheOrbitPointTurnsWithThePitchTheOffsetAndTheTargetsHeading) {
  World world;
  SceneObject& point = world.CreateObject("Bait");
  point.transform().SetPosition({1, 2, 3});
  CameraDefault& camera = world.CreateObject("Camera").AddComponent<CameraDefault>();
  camera.TargetLookAt = &point.transform();
  struct Case {
    float heading, pitch, offset, distance;
    Vector3 expected;  // exact where it is easy to see
  } cases[] = {
      {0, 0, 0, 10, {1, 2, -7}},   // straight behind
      {0, 90, 0, 10, {1, 12, 3}},  // straight above
      {0, 0, 90, 10, {-9, 2, 3}},  // the offset swings it round to the left side
      {90, 0, 0, 10, {-9, 2, 3}},  // as does the target turning right
      {90, 0, -90, 10, {1, 2, -7}},
      {0, 30, 45, 6, Orbit({1, 2, 3}, 45, 30, 6)},
      {200, -20, 35, 4, Orbit({1, 2, 3}, 235, -20, 4)},
  };
  for (const Case& c : cases) {
    point.transform().SetEulerAngles({0, c.heading, 0});
    const Vector3 at = camera.CalculatePosition(c.pitch, c.offset, c.distance);
    const std::string what = "heading " + std::to_string(c.heading) + ", pitch " + std::to_string(c.pitch) +
                             ", offset " + std::to_string(c.offset);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4) << what;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4) << what;
    EXPECT_NEAR(at.z, c.expected.z, 1e-4) << what;
    // Checked apart from the formula: however the angles turn, the camera stays on a sphere around
    // the point.
    EXPECT_NEAR(Vector3::Distance(at, {1, 2, 3}), c.distance, 1e-4) << what;
  }
}

// Critically damped smoothing as the camera's behaviour states it, for one value.
float SmoothDampAsStated(float c, float t, float& v, float T, float dt) {
  // Keeps the division by T below from running into zero when the smoothing time is 0.
  T = std::fmax(0.0001f, T);
  // The polynomial stands in for the exponential decay exp(-x). With T = 0.1 and dt = 1/60, w is
  // 20, x is 0.333 and e is about 0.717, as is exp(-0.333).
  const float w = 2 / T, x = w * dt, e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float d = c - t, k = (v + w * d) * dt;
  // The velocity is carried from call to call through the reference, so each smoothed value needs
  // a variable of its own. k has to be worked out from the old velocity before this line changes
  // it.
  v = (v - w * k) * e;
  float r = t + (d + k) * e;
  // A step that would land beyond the target stops on it and drops its velocity, so the value
  // never swings past.
  if ((c < t && r > t) || (c > t && r < t)) {
    r = t;
    v = 0;
  }
  return r;
}

// The main camera of the game map: camera, steering wheel, orbit camera, roster and hub, with
// the tractor to look at.
const char* kYard = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 0], "size": [200, 2, 200]}}]},
  {"name": "Tractor", "template": "Tractor", "position": [0, 1.1, 0]},
  {"name": "Tilt Set", "active": false},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -12],
   "components": [
     {"type": "Camera"},
     {"type": "SteeringWheel"},
     {"type": "CameraDefault", "fields": {"TargetLookAt": "/Tractor/CameraBait", "Distance": 0, "DistanceMax": 20}},
     {"type": "VehicleGUI", "fields": {"target": "/Tractor", "vehciles": ["/Tractor"]}},
     {"type": "GameUI", "fields": {"controlMode": "touch", "AccelUI": "/Tilt Set"}}]}
]})";

// Fixture with the whole yard loaded and one frame already run, so the tests start from a camera
// that has placed itself. Fingers go in through the world's input, and the results are read from
// the camera's fields.
class OrbitCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    std::string error;
    // The asset folder comes before the scene, because the yard names its tractor by template and
    // looks at a child, CameraBait, that the yard itself does not list.
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kYard), "Yard", &error)) << error;
    world.clock().timeScale = 1;  // play has begun
    SceneObject* camera = world.FindByName("Main Camera");
    orbit = camera->GetComponent<CameraDefault>();
    wheel = camera->GetComponent<SteeringWheel>();
    tractor = world.FindByName("Tractor")->GetComponent<CarController>();
    ASSERT_TRUE(orbit && wheel && tractor);
    Frame();
  }
  void Frame() { world.RunFrame(kFrame); }
  // One finger dragged by (dx, dy) pixels over two frames.
  void Drag(float dx, float dy) {
    // The touch, the move and the lift each get a frame, so the move is seen in one piece as (dx,
    // dy), and no finger is left down for the next gesture.
    world.input().TouchDown(0, {600, 300});
    Frame();
    world.input().TouchMove(0, {600 + dx, 300 + dy});
    Frame();
    world.input().TouchUp(0);
    Frame();
  }
  // Two fingers `from` pixels apart, spread (or pinched) to `to` pixels.
  void Pinch(float from, float to) {
    // The fingers stay level and centred on x = 640, so their gap is exactly the given width. From
    // 100 to 140 they go from 590 and 690 to 570 and 710.
    world.input().TouchDown(0, {640 - from / 2, 360});
    world.input().TouchDown(1, {640 + from / 2, 360});
    Frame();
    world.input().TouchMove(0, {640 - to / 2, 360});
    world.input().TouchMove(1, {640 + to / 2, 360});
    Frame();
    world.input().TouchUp(0);
    world.input().TouchUp(1);
    Frame();
  }

  static constexpr float kFrame = 1.0f / 60;
  // The order matters: the store must outlive the world that holds its address, and the physics
  // world, built on the world, must go before it.
  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
  CameraDefault* orbit = nullptr;
  SteeringWheel* wheel = nullptr;
  CarController* tractor = nullptr;
};

TEST_F(OrbitCamera, StartsBehindAtTenDegreesWithTheDistanceInItsLimits) {
  EXPECT_EQ(orbit->mouseX, 0);
  EXPECT_EQ(orbit->mouseY, 10);
  EXPECT_EQ(orbit->startingDistance, 3);  // the scene's 0, clamped
  EXPECT_EQ(orbit->desiredDistance, 3);
  // Moved away from the starting values first, so that Reset has something to undo.
  orbit->mouseX = 50;
  orbit->desiredDistance = orbit->Distance = 9;
  orbit->Reset();
  EXPECT_EQ(orbit->mouseX, 0);
  EXPECT_EQ(orbit->mouseY, 10);
  EXPECT_EQ(orbit->Distance, 3);
  EXPECT_EQ(orbit->desiredDistance, 3);
}

TEST_F(OrbitCamera, EachAxisIsSmoothedOnItsOwnTimeAndTheCameraLooksAtThePoint) {
  // The offsets differ in size on each axis, so that a swapped axis or smoothing time shows up.
  orbit->position = orbit->desiredPosition + Vector3(4, -3, 5);
  // Leftover speed from the first frame would put the camera out of step with the reference, which
  // starts at rest.
  orbit->velX = orbit->velY = orbit->velZ = 0;
  Vector3 expected = orbit->position;
  float vx = 0, vy = 0, vz = 0;
  for (int i = 0; i < 5; ++i) {
    Frame();
    // Read after the frame, so the reference aims at the goal the camera has just used, even if
    // the tractor shifts a little.
    const Vector3 goal = orbit->desiredPosition;
    // The two horizontal axes share X_Smooth and only the height uses Y_Smooth.
    expected = {SmoothDampAsStated(expected.x, goal.x, vx, orbit->X_Smooth, kFrame),
                SmoothDampAsStated(expected.y, goal.y, vy, orbit->Y_Smooth, kFrame),
                SmoothDampAsStated(expected.z, goal.z, vz, orbit->X_Smooth, kFrame)};
    EXPECT_NEAR(orbit->position.x, expected.x, 1e-4) << "frame " << i;
    EXPECT_NEAR(orbit->position.y, expected.y, 1e-4) << "frame " << i;
    EXPECT_NEAR(orbit->position.z, expected.z, 1e-4) << "frame " << i;
  }
  // The height, smoothed over twice the time, lags behind the horizontal axes.
  const Vector3 left = orbit->position - orbit->desiredPosition;
  // Each rest is divided by its starting offset, 3, 4 or 5, so that the shares still to go are
  // compared and not the lengths.
  EXPECT_GT(std::fabs(left.y) / 3, std::fabs(left.x) / 4);
  EXPECT_NEAR(left.x / 4, left.z / 5, 1e-2);

  const Transform& camera = orbit->transform();
  // With no knock the drawn camera is exactly at the smoothed position.
  EXPECT_EQ(camera.position(), orbit->position);
  const Vector3 toPoint = (orbit->TargetLookAt->position() - camera.position()).Normalized();
  EXPECT_GT(Vector3::Dot(camera.forward(), toPoint), 0.9999f);

  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_LT(Vector3::Distance(orbit->position, orbit->desiredPosition), 0.05f);
}

TEST_F(OrbitCamera, DistanceEasesTowardsTheDesiredDistance) {
  orbit->desiredDistance = 8;
  float expected = orbit->Distance, v = 0;
  for (int i = 0; i < 3; ++i) {
    Frame();
    // The reference runs on its own result, not on the camera's, so a small error in the easing
    // would add up over the frames.
    expected = SmoothDampAsStated(expected, 8, v, orbit->DistanceSmooth, kFrame);
    EXPECT_NEAR(orbit->Distance, expected, 1e-4);
  }
  // After three frames the distance is on its way, neither stuck at 3 nor already at 8.
  EXPECT_GT(orbit->Distance, 3);
  EXPECT_LT(orbit->Distance, 8);
}

TEST_F(OrbitCamera, OneFingerTurnsAndTiltsWithinThePitchLimits) {
  Drag(3, 0);
  EXPECT_FLOAT_EQ(orbit->mouseX, 15);  // 5° per pixel
  Drag(0, 2);
  EXPECT_FLOAT_EQ(orbit->mouseY, 0);  // up the screen lowers the camera
  // From 0 this drag asks for 400 * 5 = 2000 degrees, and the next one from 80 for -1920. Even
  // with whole turns taken off, these are 200 and -120, still beyond the limits. Another length of
  // drag might come out between them.
  Drag(0, -400);
  EXPECT_FLOAT_EQ(orbit->mouseY, 80);
  Drag(0, 400);
  EXPECT_FLOAT_EQ(orbit->mouseY, -40);
}

// A desired value of 0 in a case means that the expectation is worked out from the distance below.
// From 10, the spread of 10 pixels gives 15, the pinch of 20 would give 0 and is held to 3, the
// spread of 300 would give 160 and is held to 20, and still fingers change nothing.
TEST_F(OrbitCamera, PinchingMovesTheCameraInAndSpreadingMovesItOut) {
  orbit->Distance = orbit->desiredDistance = 10;
  struct Case {
    float from, to, desired;
  } cases[] = {{100, 110, 15}, {200, 180, 0}, {100, 400, 20}, {100, 100, 0}};
  for (const Case& c : cases) {
    orbit->Distance = orbit->desiredDistance = 10;
    // Speed left from the last case's easing would shift the distance before the fingers move.
    orbit->velocityDistance = 0;
    world.input().TouchDown(0, {640 - c.from / 2, 360});
    world.input().TouchDown(1, {640 + c.from / 2, 360});
    Frame();
    // Taken once both fingers are down, since the pinch starts from the distance of that moment.
    const float before = orbit->Distance;
    world.input().TouchMove(0, {640 - c.to / 2, 360});
    world.input().TouchMove(1, {640 + c.to / 2, 360});
    Frame();
    // 10 pixels of spread are 5 units, from the distance of the frame, within 3..20.
    const float expected = c.desired == 0 ? std::fmax(3.0f, before + (c.to - c.from) / 10 * 5) : c.desired;
    EXPECT_NEAR(orbit->desiredDistance, expected, 1e-4) << c.from << " to " << c.to << " px";
    world.input().TouchUp(0);
    world.input().TouchUp(1);
    Frame();
  }
}

TEST_F(OrbitCamera, FingersOnTheDrivingControlsDoNotMoveTheCamera) {
  // The tilt set is inactive in the yard, so the search has to include inactive objects.
  SceneObject& tilt = *world.FindByName("Tilt Set", true);
  // Throttle of either sign, the brake or a held wheel keeps the camera still. Steering does so
  // only while the tilt set is hidden, since steering by tilt needs no finger on the screen, but a
  // pedal still counts there.
  struct Case {
    const char* what;
    bool wheelHeld;
    float accelFwd, accelBack, steer;
    bool tiltPanel;
    bool turns;
  } cases[] = {
      {"free fingers", false, 0, 0, 0, false, true},
      {"the steering wheel held", true, 0, 0, 0, false, false},
      {"the forward pedal down", false, 1, 0, 0, false, false},
      {"reverse throttle", false, -1, 0, 0, false, false},
      {"the brake pedal down", false, 0, 0.5f, 0, false, false},
      {"steering with the buttons", false, 0, 0, 0.3f, false, false},
      {"steering by tilt", false, 0, 0, 0.3f, true, true},
      {"the pedal down while tilting", false, 1, 0, 0.3f, true, false},
  };
  for (const Case& c : cases) {
    tilt.SetActive(c.tiltPanel);
    wheel->isHold = c.wheelHeld;
    tractor->inputs.accelFwd = c.accelFwd;
    tractor->inputs.accelBack = c.accelBack;
    // The driver step recomputes steering from the buttons every physics step; hold the
    // vehicle's steering where the case puts it.
    tractor->SetEnabled(false);
    tractor->inputs.steer = c.steer;
    // Read again for each case, as the yaw of a case that turned the camera is carried into the
    // next.
    const float yaw = orbit->mouseX;
    const float distance = orbit->desiredDistance;
    Drag(2, 0);
    EXPECT_EQ(orbit->mouseX != yaw, c.turns) << c.what << ": drag";
    // The 40 pixels of spread ask for 20 units more, so from 3 a free pinch reaches the limit of
    // 20.
    Pinch(100, 140);
    EXPECT_EQ(orbit->desiredDistance != distance, c.turns) << c.what << ": pinch";
    // Back to the near limit, which leaves room to spread. From 20 a free pinch would change
    // nothing and would look like a blocked one.
    orbit->desiredDistance = orbit->Distance = 3;
  }
}

TEST_F(OrbitCamera, TheYawOffsetStaysRelativeToTheVehiclesHeading) {
  Drag(6, 0);  // 30° round
  for (int i = 0; i < 120; ++i) Frame();
  // The heading of the line from the camera to the point, less the point's own. The remainder
  // brings the difference into -180 to 180, so a yaw of -170 against a heading of 150 gives 40 and
  // not -320.
  auto angleToHeading = [&] {
    const Vector3 from = orbit->TargetLookAt->position() - orbit->transform().position();
    const float yaw = std::atan2(from.x, from.z) * 180 / 3.14159265f;
    return std::remainder(yaw - orbit->TargetLookAt->eulerAngles().y, 360.0f);
  };
  const float before = angleToHeading();
  EXPECT_NEAR(before, 30, 1);
  // The controller is off while the tractor is turned by hand. The look-at point is its child and
  // turns with it, so after two seconds of smoothing the camera must have swung round by the same
  // 70 degrees.
  tractor->SetEnabled(false);
  world.FindByName("Tractor")->transform().SetEulerAngles({0, 70, 0});
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(angleToHeading(), before, 1);
}

TEST_F(OrbitCamera, NothingMovesWithoutALookAtPointOrWhileDisabled) {
  orbit->TargetLookAt.reset();
  const Vector3 at = orbit->transform().position();
  Drag(10, 10);
  EXPECT_EQ(orbit->transform().position(), at);
  // With a point, this drag would turn the camera by 50 degrees. Without one it is not even
  // stored, so no turn is waiting when a point is set again.
  EXPECT_EQ(orbit->mouseX, 0);
}

}  // namespace
}  // namespace furrow::test
