// A new game on the game map, played through the automation interface on an empty store:
// choose the on-screen buttons, hold the gas pedal with a finger, switch vehicle, pause and
// read the statistics, resume, drive the tank empty, refill from the pause menu and drive on.
// A watching presenter (the headless one, plus a look at the world after each frame) records
// what the player would see at each checkpoint.
#include <functional>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"
#include "watching_presenter.h"
#include "vehicle/car_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow::test {
namespace {

// What the player sees at one moment.
struct Moment {
  float timeScale = 0;
  bool cardZero = false, buttonsSet = false, pauseMenu = false, fuelPanel = false, controls = false;
  std::string farms, animals, vehicles;
  std::string driven;
  Vector3 tractor, combine;
  float fuel = 0;
  int money = 0;
  bool refilling = false;
};

bool Shown(World& w, const char* path) {
  const SceneObject* o = w.FindByPath(path, true);
  return o && o->activeInHierarchy();
}

std::string TextAt(World& w, const char* path) {
  const SceneObject* o = w.FindByPath(path, true);
  const Text* t = o ? o->GetComponent<Text>() : nullptr;
  return t ? t->text : "";
}

Moment Look(World& w) {
  Moment m;
  m.timeScale = w.clock().timeScale;
  m.cardZero = Shown(w, "/Canvas/Tutorials/Card 0");
  m.buttonsSet = Shown(w, "/Canvas/Panels/Controls/Buttons Set");
  m.pauseMenu = Shown(w, "/Canvas/Pause Menu");
  m.fuelPanel = Shown(w, "/Canvas/Out Of Fuel");
  m.controls = Shown(w, "/Canvas/Panels/Controls");
  m.farms = TextAt(w, "/Canvas/Pause Menu/Farms");
  m.animals = TextAt(w, "/Canvas/Pause Menu/Animals");
  m.vehicles = TextAt(w, "/Canvas/Pause Menu/Vehicles");
  if (GameUI* hub = GameUI::manager.in(w)) {
    m.fuel = hub->fuelAmount;
    m.money = hub->myMoney;
    m.refilling = hub->refilling;
    if (VehicleGUI* roster = hub->vehicleGUI.get())
      if (Transform* t = roster->target.get()) m.driven = t->sceneObject().name;
  }
  if (SceneObject* t = w.FindByPath("/Vehicles/Tractor")) m.tractor = t->transform().position();
  if (SceneObject* c = w.FindByPath("/Vehicles/Combine")) m.combine = c->transform().position();
  return m;
}

float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }

TEST(FirstPlayable, ANewGameDrivesSwitchesPausesRunsDryAndRefills) {
  RegisterGameComponents();
  TempDir dir;
  // The gas pedal's middle on a 1280 × 720 screen (origin bottom left): 16 in from the right
  // and the bottom, 110 × 170.
  const char* script = R"([
    {"at": 0.5, "do": "press", "path": "/Canvas/Control Mode/Buttons"},
    {"at": 1.2, "do": "touch", "x": 1209, "y": 101, "phase": "down"},
    {"at": 11.2, "do": "touch", "x": 1209, "y": 101, "phase": "up"},
    {"at": 12.0, "do": "press", "path": "/Canvas/Panels/Controls/Change Vehicle"},
    {"at": 13.0, "do": "press", "path": "/Canvas/Panels/Pause"},
    {"at": 14.0, "do": "press", "path": "/Canvas/Pause Menu/Resume"},
    {"at": 514.0, "do": "touch", "x": 1209, "y": 101, "phase": "down"},
    {"at": 518.0, "do": "touch", "x": 1209, "y": 101, "phase": "up"},
    {"at": 519.0, "do": "press", "path": "/Canvas/Panels/Pause"},
    {"at": 519.6, "do": "press", "path": "/Canvas/Pause Menu/Refill"},
    {"at": 527.0, "do": "touch", "x": 1209, "y": 101, "phase": "down"},
    {"at": 535.0, "do": "touch", "x": 1209, "y": 101, "phase": "up"}])";
  std::ofstream(dir.File("play.json")) << script;

  const std::vector<double> checkpoints{0.4, 1.1, 11.1, 12.5, 13.5, 14.5, 513.9, 517.9, 519.5, 527.0, 535.0};
  std::map<double, Moment> seen;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      const double t = w.clock().unscaledTime;
      for (double c : checkpoints)
        if (!seen.count(c) && t >= c) seen[c] = Look(w);
    });
  };
  AppOptions options;
  options.headless = true;
  options.scene = "GameMap";
  options.seconds = 536;
  options.frameTime = 0.1f;  // five physics steps a frame: the same game, fewer frames
  options.storePath = dir.File("store.db");
  options.scriptPath = dir.File("play.json");
  ASSERT_EQ(RunApp(options, hooks), 0);
  ASSERT_EQ(seen.size(), checkpoints.size());

  // Waiting at the start: paused, the chooser up.
  EXPECT_EQ(seen[0.4].timeScale, 0);
  // "Buttons" chosen: the button set, tutorial card 0, playing.
  const Moment& chosen = seen[1.1];
  EXPECT_EQ(chosen.timeScale, 1);
  EXPECT_TRUE(chosen.buttonsSet);
  EXPECT_TRUE(chosen.cardZero);
  EXPECT_EQ(chosen.driven, "Tractor");
  // Ten seconds on the gas pedal move the tractor well away.
  EXPECT_GT(Distance(seen[11.1].tractor, chosen.tractor), 20) << "the tractor did not drive on the pedal";
  // The vehicle button hands over to the combine.
  EXPECT_EQ(seen[12.5].driven, "Combine");
  // The pause menu with its statistics, the game standing still.
  const Moment& paused = seen[13.5];
  EXPECT_EQ(paused.timeScale, 0);
  EXPECT_TRUE(paused.pauseMenu);
  EXPECT_FALSE(paused.controls);
  EXPECT_EQ(paused.animals, "ANIMALS: 0");
  EXPECT_EQ(paused.vehicles, "VEHICLES: 3");
  EXPECT_EQ(paused.farms.rfind("FARMS: ", 0), 0u) << paused.farms;
  EXPECT_EQ(seen[14.5].timeScale, 1);
  EXPECT_FALSE(seen[14.5].pauseMenu);
  // 500 s of play burn the tank: the fuel panel is up and the pedal moves nothing.
  const Moment& dry = seen[513.9];
  EXPECT_EQ(dry.fuel, 0);
  EXPECT_TRUE(dry.fuelPanel);
  EXPECT_FALSE(dry.controls);
  EXPECT_LT(Distance(seen[517.9].combine, dry.combine), 0.2f) << "an empty tank must not drive";
  // The pause menu's refill costs 500 and fills the tank in five seconds.
  EXPECT_TRUE(seen[519.5].pauseMenu);
  const Moment& refilled = seen[527.0];
  EXPECT_EQ(refilled.money, 2000 - 500);
  EXPECT_GT(refilled.fuel, 0.99f);
  EXPECT_TRUE(refilled.controls);
  EXPECT_GT(Distance(seen[535.0].combine, refilled.combine), 5) << "the combine did not drive after the refill";
}

}  // namespace
}  // namespace furrow::test
