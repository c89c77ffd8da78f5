// The start screen: its buttons lead to the playable grounds, and the back key returns.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_components.h"
#include "game_setup.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// Runs the app headless once and returns its dump as raw text. Script, dump and store have fixed
// names in `dir`, so a later run with the same `dir` overwrites the first two and opens the store
// the earlier run used. An empty `scene` leaves the choice of start scene to the app.
std::string RunToText(TempDir& dir, const std::string& script, double seconds, const std::string& scene = "") {
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before RunApp starts.
  std::ofstream(dir.File("script.json")) << script;
  AppOptions o;
  o.headless = true;
  o.scene = scene;
  o.seconds = seconds;
  o.scriptPath = dir.File("script.json");
  o.dumpPath = dir.File("dump.json");
  o.storePath = dir.File("store.db");
  EXPECT_EQ(RunApp(o, GameAppHooks(FURROW_SOURCE_DIR "/assets")), 0);
  std::stringstream text;
  text << std::ifstream(dir.File("dump.json")).rdbuf();
  return text.str();
}

// Parsing throws on empty or malformed text, which ends the calling test there.
nlohmann::json RunWithScript(TempDir& dir, const std::string& script, double seconds) {
  return nlohmann::json::parse(RunToText(dir, script, seconds));
}

TEST(StartScreen, ButtonsLeadToTheFarmAndTheGroundsAndTheBackKeyReturns) {
  RegisterGameComponents();
  TempDir dir;
  // Screen points of the buttons at 1280x720 (origin bottom-left).
  const char* tap_play = R"({"at": 0.5, "do": "tap", "x": 640, "y": 482})";
  // With y counted up from the bottom, 388 lies 720 - 388 = 332 pixels below the top edge.
  const char* tap_drive = R"({"at": 0.5, "do": "tap", "x": 640, "y": 388})";
  const char* tap_yard = R"({"at": 0.5, "do": "tap", "x": 640, "y": 308})";
  // With no input the run stays on the menu, so the scene changes below come from the taps.
  EXPECT_EQ(RunWithScript(dir, "[]", 1)["scene"], "MainMenu");
  EXPECT_EQ(RunWithScript(dir, std::string("[") + tap_play + "]", 1.5)["scene"], "GameMap");
  EXPECT_EQ(RunWithScript(dir, std::string("[") + tap_drive + "]", 1.5)["scene"], "TestGround");
  EXPECT_EQ(RunWithScript(dir, std::string("[") + tap_yard + "]", 1.5)["scene"], "Demo");
  const std::string back = std::string("[") + tap_drive +
                           R"(, {"at": 1.0, "do": "key", "key": "escape"}, {"at": 1.1, "do": "key", "key": "escape", "down": false}])";
  EXPECT_EQ(RunWithScript(dir, back, 2)["scene"], "MainMenu");
}

// The whole game (physics, drivetrain, UI) repeats exactly for the same scene, seed and script.
TEST(WholeGame, ADrivingRunRepeatsByteForByte) {
  RegisterGameComponents();
  TempDir dir;
  // Holds w from 0.3 to 3.5 s with d added from 2.0 to 3.0; s goes down at 3.5 and stays down
  // until the run ends at 5 s.
  const std::string drive = R"([{"at": 0.3, "do": "key", "key": "w"}, {"at": 2.0, "do": "key", "key": "d"},
                               {"at": 3.0, "do": "key", "key": "d", "down": false}, {"at": 3.5, "do": "key", "key": "w", "down": false},
                               {"at": 3.5, "do": "key", "key": "s"}])";
  const std::string first = RunToText(dir, drive, 5, "TestGround");
  const std::string second = RunToText(dir, drive, 5, "TestGround");
  // Two empty dumps would also compare equal, so the size is checked first.
  EXPECT_GT(first.size(), 10000u);
  // A plain bool comparison keeps a failure from printing both dumps in full.
  EXPECT_TRUE(first == second) << "two runs of the same script differ";
  const auto dump = nlohmann::json::parse(first);
  for (const auto& obj : dump["objects"])
    if (obj["path"] == "/Tractor") {
      EXPECT_GT(obj["position"][2].get<double>(), 3.0);  // it did drive
    }
}

}  // namespace
}  // namespace furrow::test
