// The menu in whole runs of the game, headless through the real loop: a new game from the menu
// into the map behind the loading bar, play, pause, save, back to the menu and continue, which
// finds the game as it was saved; the back key from the test ground; exit ending the run; and
// a driving run repeating byte for byte.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frontend/main_menu.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/slider.h"
#include "play/store_keys.h"
#include "support/temp_dir.h"
#include "vehicles/vehicle_gui.h"
#include "../game/watching_presenter.h"

namespace furrow::test {
namespace {

namespace keys = store_keys;

AppOptions Headless(TempDir& dir, const std::string& script, double seconds, const std::string& scene = "") {
  std::ofstream(dir.File("script.json")) << script;
  AppOptions o;
  o.headless = true;
  o.scene = scene;
  o.seconds = seconds;
  o.scriptPath = dir.File("script.json");
  o.dumpPath = dir.File("dump.json");
  o.storePath = dir.File("store.db");
  return o;
}

std::string ReadFile(const std::string& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

std::string RunToText(TempDir& dir, const std::string& script, double seconds, const std::string& scene = "") {
  EXPECT_EQ(RunApp(Headless(dir, script, seconds, scene), GameAppHooks(FURROW_SOURCE_DIR "/assets")), 0);
  return ReadFile(dir.File("dump.json"));
}

const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& name) {
  for (const auto& obj : dump["objects"])
    if (obj["path"].get<std::string>().ends_with("/" + name)) return &obj;
  return nullptr;
}

TEST(MenuScenario, NewGamePlayPauseSaveMenuAndContinueRestoresTheGame) {
  RegisterGameComponents();
  TempDir dir;
  const std::string script = R"([
    {"at": 0.5, "do": "press", "path": "/Canvas/Main Panel/New Game"},
    {"at": 5.5, "do": "press", "path": "/Canvas/Control Mode/Buttons"},
    {"at": 6.0, "do": "key", "key": "w"},
    {"at": 9.0, "do": "key", "key": "w", "down": false},
    {"at": 9.0, "do": "key", "key": "space"},
    {"at": 11.0, "do": "key", "key": "space", "down": false},
    {"at": 11.0, "do": "press", "path": "/Canvas/Panels/Pause"},
    {"at": 11.5, "do": "press", "path": "/Canvas/Pause Menu/Save"},
    {"at": 12.0, "do": "press", "path": "/Canvas/Pause Menu/Menu"},
    {"at": 18.0, "do": "press", "path": "/Canvas/Main Panel/Continue"}
  ])";
  // Each change of scene, and the loading bar's highest value on the menu before it left.
  std::vector<std::string> scenes;
  float menuBar = 0;
  // Where the driven vehicle stood when the new game's map had just started.
  std::string firstDriven;
  Vector3 firstAt;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& world) {
      const std::string& now = world.scenes().activeSceneName();
      if (scenes.empty() || scenes.back() != now) scenes.push_back(now);
      if (now == "MainMenu" && scenes.size() == 1)
        if (SceneObject* bar = world.FindByPath("/Canvas/Fade/Loading Bar")) menuBar = std::max(menuBar, bar->GetComponent<Slider>()->value);
      if (now == "GameMap" && scenes.size() == 2 && firstDriven.empty())
        if (const VehicleGUI* roster = world.FindComponent<VehicleGUI>(); roster && roster->target) {
          firstDriven = roster->target->sceneObject().name;
          firstAt = roster->target->position();
        }
    });
  };
  ASSERT_EQ(RunApp(Headless(dir, script, 24), hooks), 0);
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "GameMap", "MainMenu", "GameMap"}));
  EXPECT_GT(menuBar, 0.85f);

  // The driven vehicle was saved where it stood after the drive, away from where it started...
  OpenedStore opened = SettingsStore::Open(dir.File("store.db"));
  const SettingsStore& store = opened.store;
  ASSERT_EQ(store.GetInt(keys::kSaveGame), 1);
  const std::string driven = store.GetString(keys::kCurrentVehicle);
  ASSERT_EQ(driven, firstDriven);
  const float saved[3] = {store.GetFloat(keys::Of(keys::kPosX, driven)), store.GetFloat(keys::Of(keys::kPosY, driven)),
                          store.GetFloat(keys::Of(keys::kPosZ, driven))};
  EXPECT_GT(std::hypot(saved[0] - firstAt.x, saved[2] - firstAt.z), 2.0);
  // ... and continue put it back there, with the game running (a saved game skips the chooser).
  const auto dump = nlohmann::json::parse(ReadFile(dir.File("dump.json")));
  EXPECT_EQ(dump["scene"], "GameMap");
  EXPECT_EQ(dump["timeScale"], 1);
  const nlohmann::json* vehicle = FindObject(dump, driven);
  ASSERT_NE(vehicle, nullptr) << driven;
  const auto& at = (*vehicle)["position"];
  EXPECT_NEAR(at[0].get<double>(), saved[0], 0.5);
  EXPECT_NEAR(at[1].get<double>(), saved[1], 0.5);
  EXPECT_NEAR(at[2].get<double>(), saved[2], 0.5);
  // The new game wrote the settings back, and the menu's second start counted a load.
  EXPECT_EQ(store.GetString(keys::kControlMode), "Buttons");
  EXPECT_EQ(store.GetInt(keys::kRateNumber), 1);
}

TEST(MenuScenario, TheBackKeyReturnsFromTheTestGroundAndExitEndsTheRun) {
  RegisterGameComponents();
  TempDir dir;
  const std::string back = R"([{"at": 0.5, "do": "key", "key": "escape"}, {"at": 0.6, "do": "key", "key": "escape", "down": false}])";
  EXPECT_EQ(nlohmann::json::parse(RunToText(dir, back, 1.5, "TestGround"))["scene"], "MainMenu");
  const auto exited = nlohmann::json::parse(RunToText(dir, R"([{"at": 0.5, "do": "press", "path": "/Canvas/Exit"}])", 30));
  EXPECT_LT(exited["unscaledTime"].get<double>(), 1.0);
}

// The whole game (physics, drivetrain, UI) repeats exactly for the same scene, seed and script.
TEST(WholeGame, ADrivingRunRepeatsByteForByte) {
  RegisterGameComponents();
  TempDir dir;
  const std::string drive = R"([{"at": 0.3, "do": "key", "key": "w"}, {"at": 2.0, "do": "key", "key": "d"},
                               {"at": 3.0, "do": "key", "key": "d", "down": false}, {"at": 3.5, "do": "key", "key": "w", "down": false},
                               {"at": 3.5, "do": "key", "key": "s"}])";
  const std::string first = RunToText(dir, drive, 5, "TestGround");
  const std::string second = RunToText(dir, drive, 5, "TestGround");
  EXPECT_GT(first.size(), 10000u);
  EXPECT_TRUE(first == second) << "two runs of the same script differ";
  const auto dump = nlohmann::json::parse(first);
  for (const auto& obj : dump["objects"])
    if (obj["path"] == "/Tractor") {
      EXPECT_GT(obj["position"][2].get<double>(), 3.0);  // it did drive
    }
}

}  // namespace
}  // namespace furrow::test
