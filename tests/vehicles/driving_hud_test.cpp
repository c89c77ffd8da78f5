// The driving HUD: the work-progress rule, the readouts (speed, field of view, gear lever,
// minimap), the gear toggle's sign and beeper, the camera-view cycle and the fixed views, the
// upright reset's push and cool-down, the desktop keys for the HUD's buttons, and the horn.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_components.h"
#include "platform/audio/audio_source.h"
#include "platform/math/quaternion.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "roster_fixture.h"
#include "vehicles/driving_hud_rules.h"
#include "vehicles/full_map_switch.h"
#include "vehicles/work_progress.h"

namespace furrow::test {
namespace {

using FV = FarmingVehcile;
using FM = FarmingComponentMode;

// The order of the rules decides. A combine shows its tank wherever it is, then a trailer shows
// its own load even on a field. Only after those does an implement count, and it must be hitched,
// working and on a field. It then shows the field's progress, or the vehicle's tank when the field
// is in harvest. Anything else shows 0.
TEST(WorkProgress, TheFirstRuleThatAppliesGivesTheFigure) {
  struct Case {
    const char* what;
    // Filled by position: vehicle kind, hitched mode, the vehicle's tank, the trailer's load, then
    // on a field, hitched, working, field in harvest, and last the field's progress. Entries left
    // out keep their defaults.
    WorkReading reading;
    float shown;
  } cases[] = {
      {"combine: its tank", {FV::Combine, FM::HarvestWheat, 37, 0, true, true, true, true, 12}, 37},
      {"combine off the field", {FV::Combine, FM::Empty, 64}, 64},
      {"tractor with a trailer, off the field", {FV::Tractor, FM::Trailer, 0, 55}, 55},
      {"car with a trailer, on a field", {FV::Car, FM::Trailer, 0, 20, true, true, false, false, 80}, 20},
      {"tractor with an idle plow on a field", {FV::Tractor, FM::Plow, 0, 0, true, true, false, false, 42.5f}, 0},
      {"tractor with a working plow", {FV::Tractor, FM::Plow, 0, 0, true, true, true, false, 42.5f}, 42.5f},
      {"working head on a field in harvest: the vehicle's tank", {FV::Tractor, FM::HarvestCorn, 9, 0, true, true, true, true, 30}, 9},
      {"working implement, no field", {FV::Tractor, FM::Seeder, 0, 0, false, true, true, false, 50}, 0},
      {"on a field, nothing hitched", {FV::Tractor, FM::Empty, 0, 0, true, false, false, false, 50}, 0},
      {"car with nothing", {FV::Car, FM::Empty}, 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WorkProgress(c.reading), c.shown) << c.what;
}

// One degree is added to the resting 60 for every 5 m/s: 50 m/s gives 60 + 10 = 70, and 150 m/s
// reaches the cap exactly.
TEST(DrivingReadouts, FieldOfViewWidensWithSpeedUpTo90) {
  const float cases[][2] = {{0, 60}, {10, 62}, {50, 70}, {149, 89.8f}, {150, 90}, {400, 90}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(hud::FieldOfView(c[0]), c[1]) << c[0] << " m/s";
}

// The second argument replaces the resting 60 and the third multiplies only the widening: 50 m/s
// at half strength gives 60 + 10 × 0.5 = 65.
TEST(DrivingReadouts, TheComfortSettingsMoveTheRestingViewAndScaleTheWidening) {
  EXPECT_FLOAT_EQ(hud::FieldOfView(0, 70, 1), 70);
  EXPECT_FLOAT_EQ(hud::FieldOfView(50, 70, 1), 80) << "ten degrees wider at 50 m/s, as at rest 60";
  EXPECT_FLOAT_EQ(hud::FieldOfView(50, 60, 0), 60) << "no widening at all";
  EXPECT_FLOAT_EQ(hud::FieldOfView(50, 60, 0.5f), 65);
}

TEST(DrivingReadouts, SpeedReadoutIsTheSpeedTimesTwoPointSevenWithOneDecimal) {
  struct Case {
    float speed;
    const char* text;
  } cases[] = {{10, "27.0"}, {0, "0.0"}, {1, "2.7"}, {100, "270.0"}, {0.5f, "1.4"}};
  // 0.5 m/s comes to 1.35 and reads "1.4", so the text is rounded rather than cut off.
  for (const Case& c : cases) EXPECT_EQ(hud::SpeedText(c.speed), c.text) << c.speed << " m/s";
}

// View 0 is the orbit camera and fixed views count from 1, so n views make a cycle of n + 1
// presses. With no fixed view the press stays on 0.
TEST(DrivingReadouts, CameraViewsCycleThroughTheFixedViewsAndBack) {
  struct Case {
    int views;
    std::vector<int> cycle;  // from 0, after each press
  } cases[] = {{2, {1, 2, 0, 1}}, {1, {1, 0, 1}}, {0, {0, 0}}, {3, {1, 2, 3, 0}}};
  for (const Case& c : cases) {
    int view = 0;
    for (size_t i = 0; i < c.cycle.size(); ++i) {
      view = hud::NextCameraView(view, c.views);
      EXPECT_EQ(view, c.cycle[i]) << c.views << " views, press " << i + 1;
    }
  }
}

using DrivingHud = Farmyard;

// The toggle flips GearValue between 0 and 1 and GearMode between 1 and -1. The sign is applied
// only when the pedal reports: in reverse a pedal of 0.5 becomes 0.5 × -1 = -0.5.
TEST_F(DrivingHud, TheGearToggleSetsTheThrottlesSignAndTheBeeper) {
  Frame();
  CarController& tractor = Car("Tractor");
  const AudioSource& beep = *Object("/Main Camera/Reverse Beep").GetComponent<AudioSource>();
  struct Step {
    bool toggle;        // SwitchGear first
    float pedal;        // then the forward pedal reports this (NaN: it does not report)
    int value, mode;
    bool beeping;
    float accelFwd;
  } steps[] = {
      {false, 1, 0, 1, false, 1},
      {true, NAN, 1, -1, true, 1},  // a throttle already held keeps its sign...
      {false, 1, 1, -1, true, -1},  // ...until the pedal reports again
      {false, 0.5f, 1, -1, true, -0.5f},
      {true, 1, 0, 1, false, 1},
      {true, 0, 1, -1, true, 0},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    if (s.toggle) hud->SwitchGear();
    // Skipping the call leaves accelFwd as the last report set it, which is what the second step
    // checks.
    if (!std::isnan(s.pedal)) hud->CarAccelForward(s.pedal);
    EXPECT_EQ(hud->GearValue, s.value) << "step " << i;
    EXPECT_EQ(hud->GearMode, s.mode) << "step " << i;
    EXPECT_EQ(beep.isPlaying(), s.beeping) << "step " << i;
    EXPECT_FLOAT_EQ(tractor.inputs.accelFwd, s.accelFwd) << "step " << i;
  }
}

TEST_F(DrivingHud, TheGearLeverSlidesUpForDriveAndDownForReverse) {
  Transform& lever = Object("/Canvas/Gear/Handle").transform();
  Frame(0.05f);
  // The lever covers a fraction of the remaining way each frame: 0.05 s × 10 = 0.5 of the way from
  // 0 to 15. It closes in on its target without landing on it exactly, hence the tolerance and the
  // 60 frames below.
  EXPECT_NEAR(lever.localPosition().y, 7.5f, 1e-4);  // half way: frame time × 10
  hud->SwitchGear();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(lever.localPosition().y, -15, 0.01f);
  // Paused, it stands still.
  hud->SwitchGear();
  // The toggle just before asks for +15, so a lever that ignored the pause would leave -15 in the
  // next frame.
  world.clock().timeScale = 0;
  Frame();
  EXPECT_NEAR(lever.localPosition().y, -15, 0.01f);
}

TEST_F(DrivingHud, TheWorkProgressIsWrittenForTheHubEveryFrame) {
  // The combine's tank is filled while the tractor is driven, so the 0 below shows that only the
  // driven vehicle is read.
  Car("Combine").CombineHarvestStatus = 37;
  Frame();
  EXPECT_EQ(GameUI::Statics(world).CurrentFarmingPercent, 0);  // the tractor has nothing hitched
  // ChangeVehicle drives the vehicle at this index and then steps it on. Setting it to 2 picks the
  // combine directly.
  hud->curVehicle = 2;
  hud->ChangeVehicle();
  Frame();
  EXPECT_EQ(GameUI::Statics(world).CurrentFarmingPercent, 37);
}

TEST_F(DrivingHud, SpeedFieldOfViewAndMinimapFollowTheDrivenVehicle) {
  Run(0.5f);
  // A controller that stands still keeps the speed it was given.
  CarController& tractor = Car("Tractor");
  tractor.SetEnabled(false);
  tractor.speed = 10;
  Root("Tractor").SetEulerAngles({0, 30, 0});
  Frame();
  EXPECT_EQ(Object("/Canvas/Speed").GetComponent<Text>()->text, "27.0");
  // 60 + 10 / 5 = 62 at the speed set above.
  EXPECT_FLOAT_EQ(Object("/Main Camera").GetComponent<Camera>()->fieldOfView, 62);
  const Transform& rig = Object("/MiniMap Rig").transform();
  const Vector3 at = Root("Tractor").position();
  EXPECT_FLOAT_EQ(rig.position().x, at.x);
  // The rig takes only x, z and heading from the vehicle; its height is fixed.
  EXPECT_FLOAT_EQ(rig.position().y, -250);
  EXPECT_FLOAT_EQ(rig.position().z, at.z);
  // The tight check compares with the tractor's heading after the frame. The looser one next
  // confirms that this is still about the 30 degrees set above.
  EXPECT_LT(Quaternion::Angle(rig.rotation(), Quaternion::Euler(0, Root("Tractor").eulerAngles().y, 0)), 0.01f);
  EXPECT_NEAR(rig.eulerAngles().y, 30, 0.5f);
}

TEST_F(DrivingHud, AFixedViewHoldsTheCameraThereAndParksTheOrbitCameraAtTheVehicle) {
  Frame();
  hud->CameraSwitch();
  EXPECT_EQ(hud->Switch, 1);
  Frame();
  const Transform& cab = Object("/Tractor/Cab View").transform();
  const Transform& camera = Object("/Main Camera").transform();
  EXPECT_FALSE(orbit->enabled());
  EXPECT_EQ(camera.position(), cab.position());
  // The orbit camera is off but its stored position follows the vehicle, so switching back starts
  // from there and not from where it was left.
  EXPECT_EQ(orbit->position, Car("Tractor").cameraBait->position());
  EXPECT_EQ(Car("Tractor").inputs.vehicleMode, VehicleMode::Player);
  // The camera jumps to the view and turns into its direction over a few frames.
  const float first = Quaternion::Angle(camera.rotation(), cab.rotation());
  // Still more than a degree off after the first frame: the position jumps, the rotation is eased.
  EXPECT_GT(first, 1);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(Quaternion::Angle(camera.rotation(), cab.rotation()), 0.5f);

  // Four presses with two views: 1, 2, 0, 1 ... and back to the orbit camera.
  hud->CameraSwitch();
  Frame();
  EXPECT_EQ(camera.position(), Object("/Tractor/Hood View").transform().position());
  hud->CameraSwitch();
  EXPECT_EQ(hud->Switch, 0);
  Frame();
  EXPECT_TRUE(orbit->enabled());
}

// Presses come at set times, by button or key, and each one is judged by the upward speed the body
// gains over the next physics step. The cool-down runs from the last push that worked, not from
// the last press.
TEST_F(DrivingHud, TheUprightResetPushesOnceEveryTwoSeconds) {
  // A free crate stands in for the tipped vehicle, so that each push shows as 10 m/s.
  SceneObject& crate = world.CreateObject("Crate");
  crate.transform().SetPositionAndRotation({40, 5, 40}, Quaternion::Euler(0, 0, 70));
  RigidBody& body = crate.AddComponent<RigidBody>();
  body.mass = 1000;
  // Without gravity or angular drag, a change in the crate's vertical speed comes from the push
  // alone.
  body.useGravity = false;
  body.angularDrag = 0;
  Frame();
  hud->myBody = &body;

  struct Press {
    float at;  // seconds after the first press
    // The refused press at 1.96 s must not restart the 2 s wait, or the one at 2.02 s would fail.
    // Likewise 4.1 s is 2.08 s after the second push, though only 0.6 s after a refused press.
    bool pushes;
  } presses[] = {{0, true}, {0.5f, false}, {1.96f, false}, {2.02f, true}, {3.5f, false}, {4.1f, true}};
  float time = 0;
  int pushes = 0;
  for (const Press& p : presses) {
    // The small margin keeps rounding in the summed time from adding one step too many.
    while (time < p.at - 1e-4f) {
      Frame(GameClock::kFixedDeltaTime);
      time += GameClock::kFixedDeltaTime;
    }
    // The crate keeps the speed of earlier pushes, so only the difference counts.
    const float before = body.velocity().y;
    // Read before the press, because the reset turns the vehicle to this heading.
    const float cameraYaw = Object("/Main Camera").transform().eulerAngles().y;
    // The choice follows the number of successful pushes: the button at 0 s, the key from 0.5 to
    // 2.02 s, then the button again for 3.5 and 4.1 s. Both ways are thus tried with a refusal and
    // a push.
    if (pushes % 2 == 0) hud->RestCar();  // the button, and the key G in turn
    else {
      world.input().SetKey(Key::G, true);
      Frame(GameClock::kFixedDeltaTime);  // the key is read in this frame's update
      time += GameClock::kFixedDeltaTime;
      world.input().SetKey(Key::G, false);
    }
    Frame(GameClock::kFixedDeltaTime);  // the push acts over the next physics step
    time += GameClock::kFixedDeltaTime;
    const float gained = body.velocity().y - before;
    if (p.pushes) {
      ++pushes;
      EXPECT_NEAR(gained, 10, 0.01f) << "press at " << p.at << " s";
      // Upright, facing the way the camera looked.
      EXPECT_LT(Quaternion::Angle(crate.transform().rotation(), Quaternion::Euler(0, cameraYaw, 0)), 1) << p.at;
      // Tipped over again, so that the next upright check cannot pass on the result of this push.
      crate.transform().SetRotation(Quaternion::Euler(0, 0, 70));
    } else {
      EXPECT_NEAR(gained, 0, 0.01f) << "press at " << p.at << " s";
    }
  }
  EXPECT_EQ(pushes, 3);
}

TEST_F(DrivingHud, TheCoolDownStandsStillWhilePaused) {
  Frame();
  hud->RestCar();
  EXPECT_EQ(hud->restTime, 2);
  world.clock().timeScale = 0;
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(hud->restTime, 2);
  world.clock().timeScale = 1;
  // The 2 s must run out between the 99th and the 101st step. Checking on either side leaves room
  // for rounding in the countdown.
  for (int i = 0; i < 99; ++i) Frame(GameClock::kFixedDeltaTime);
  EXPECT_GT(hud->restTime, 0);
  for (int i = 0; i < 2; ++i) Frame(GameClock::kFixedDeltaTime);
  EXPECT_EQ(hud->restTime, 0);  // exactly: the reset is ready again
}

TEST_F(DrivingHud, DesktopKeysDoWhatTheirButtonsDo) {
  Frame();
  Press(Key::C);
  EXPECT_EQ(hud->Switch, 1);
  Press(Key::X);
  EXPECT_EQ(hud->GearMode, -1);
  Press(Key::X);
  EXPECT_EQ(hud->GearMode, 1);
  Press(Key::H);  // the tractor's lights are on: the key turns them off
  EXPECT_FALSE(Object("/Tractor/Headlight").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Lights Off").activeSelf());
  Press(Key::H);
  EXPECT_TRUE(Object("/Tractor/Headlight").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Lights On").activeSelf());
  GameUI::Statics(world).currentTutorial = 3;
  // The first change lands on the tractor, which is already driven, so the target stays the same
  // while the tutorial still moves on. The second press reaches the combine.
  Press(Key::V);
  EXPECT_EQ(&*hud->target, &Root("Tractor"));
  EXPECT_EQ(GameUI::Statics(world).currentTutorial, 4);  // as the button would
  Press(Key::V);
  EXPECT_EQ(PlayerDriven(), "Combine");
  EXPECT_EQ(hud->Switch, 1);  // the combine has one fixed view
}

TEST_F(DrivingHud, TheDrivenVehiclesHornSoundsWhileItsKeyOrButtonIsHeld) {
  auto horn = [&](const char* vehicle) -> AudioSource& {
    return *Object(std::string("/") + vehicle + "/Horn Sound").GetComponent<AudioSource>();
  };
  Frame();
  EXPECT_FALSE(horn("Tractor").isPlaying());
  world.input().SetKey(Key::N, true);
  Frame();
  Frame();
  EXPECT_TRUE(horn("Tractor").isPlaying());
  // Kept to compare with the volume after the key is let go, which must be lower while the horn
  // still plays.
  const float full = horn("Tractor").volume;
  EXPECT_GT(full, 0.5f);
  EXPECT_FALSE(horn("Combine").isPlaying()) << "only the driven vehicle's";
  world.input().SetKey(Key::N, false);
  Frame();
  Frame();
  EXPECT_TRUE(horn("Tractor").isPlaying()) << "let go, it dies away rather than cutting off";
  EXPECT_LT(horn("Tractor").volume, full);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_FALSE(horn("Tractor").isPlaying());

  hud->CarHorn(true);
  Frame();
  Frame();
  EXPECT_TRUE(horn("Tractor").isPlaying());
  // Two calls, because the first one selects the tractor again.
  hud->ChangeVehicle();
  hud->ChangeVehicle();  // to the combine, the button still held
  // Enough frames for the tractor's horn to fade out while the held button, never pressed again,
  // sounds the combine's.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_FALSE(horn("Tractor").isPlaying()) << "the vehicle left behind is let go";
  EXPECT_TRUE(horn("Combine").isPlaying());
  hud->CarHorn(false);
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_FALSE(horn("Combine").isPlaying());
}

TEST_F(DrivingHud, TheCombinesUnloadingSpotOpensForTheDrivenTractorWithATrailer) {
  SceneObject& spot = *Car("Combine").TrailerPlace;
  // The mode alone stands for a hitched trailer here; no trailer object is attached.
  Car("Tractor").farmingComponentMode = FarmingComponentMode::Trailer;
  Run(0.1f);
  EXPECT_TRUE(spot.activeSelf());
  hud->curVehicle = 0;
  hud->ChangeVehicle();  // the car, with nothing hitched
  Run(0.1f);
  EXPECT_FALSE(spot.activeSelf());
}

// A hub with the full-map toggle, for the map key.
class MapHub : public PlayState, public FullMapSwitch {
 public:
  bool FullMapShown() const override { return shown; }
  // Stores just what it is told, so the test sees whether the HUD asks for the opposite of
  // FullMapShown.
  void ShowMap(bool active) override { shown = active; }
  bool shown = false;
};

TEST(DrivingHudMapKey, MTogglesTheHubsFullMap) {
  World world;
  SceneObject& camera = world.CreateObject("Main Camera");
  MapHub& hub = camera.AddComponent<MapHub>();
  camera.AddComponent<VehicleGUI>();
  // The frame after the release lets the key be seen as up, so the next call counts as a new press
  // rather than one long hold.
  auto press = [&] {
    world.input().SetKey(Key::M, true);
    world.RunFrame(0.02f);
    world.input().SetKey(Key::M, false);
    world.RunFrame(0.02f);
  };
  press();
  EXPECT_TRUE(hub.shown);
  press();
  EXPECT_FALSE(hub.shown);
}

TEST(DrivingHudReloadKey, RLoadsTheCurrentSceneAgain) {
  RegisterGameComponents();
  SettingsStore store;
  World world;
  world.SetService<SettingsStore>(&store);
  PhysicsWorld physics{world};
  std::string error;
  ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  ASSERT_TRUE(world.scenes().LoadNow("TestGround", &error)) << error;
  SceneObject& hudObject = world.CreateObject("HUD");
  hudObject.AddComponent<VehicleGUI>().target = &world.FindByName("Tractor")->transform();
  // This reference turns false once its object is destroyed, so it tells the old tractor from the
  // freshly loaded one of the same name.
  Ref<SceneObject> before = world.FindByName("Tractor");
  world.input().SetKey(Key::R, true);
  world.RunFrame(0.02f);
  EXPECT_FALSE(before);  // the old scene is gone, with the object added to it
  EXPECT_EQ(world.FindByName("HUD"), nullptr);
  EXPECT_NE(world.FindByName("Tractor"), nullptr);
  EXPECT_EQ(world.scenes().activeSceneName(), "TestGround");
}

}  // namespace
}  // namespace furrow::test
