// Headless automation: the command line, the script's actions and repeatable dumps.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/app/automation_script.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/declaration.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// Wanders by the seeded random source, steers by the keyboard axis and counts presses.
class Wanderer : public Component {
 public:
  float speed = 1;
  int presses = 0;
  float steer = 0;
  std::string note;
  void FixedUpdate() override {
    // Two random draws per fixed step. Values in braces are evaluated left to right, so x takes
    // the first draw and z the second. Speed scales x alone, and a speed of 0 still uses up its
    // draw.
    Random& r = world().random();
    transform().Translate({r.Range(-1.0f, 1.0f) * speed * 0.02f, 0, r.Range(0.0f, 1.0f) * 0.02f});
  }
  void Update() override { steer = world().input().GetAxis("Horizontal"); }
  void Press() { ++presses; }
  void Note(std::string text) { note = std::move(text); }
  static void Declare(Declaration<Wanderer>& d) {
    d.Field("speed", &Wanderer::speed)
        .Field("presses", &Wanderer::presses)
        .Field("steer", &Wanderer::steer)
        .Field("note", &Wanderer::note)
        .Op("Press", &Wanderer::Press)
        .Op("Note", &Wanderer::Note);
  }
};

// Each test gets its own temporary folder with the scenes, the store and the dumps, so runs within
// one test share a store while separate tests share no files.
class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Global().Register<Wanderer>("Wanderer");
    std::filesystem::create_directories(dir.path() / "scenes");
    Write("scenes/scenes.json", R"({"scenes": ["Field"]})");
    Write("scenes/Field.json", R"({"objects": [
      {"name": "Walker", "components": [{"type": "Wanderer"}]},
      {"name": "Other", "tag": "Farm", "components": [{"type": "Wanderer", "fields": {"speed": 3}}]}]})");
  }
  // The unnamed stream closes at the end of the statement, so the file is complete before anything
  // reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.path() / rel) << text; }
  // A file that can't be opened reads as an empty string, not as an error.
  std::string Read(const std::string& rel) {
    std::stringstream s;
    s << std::ifstream(dir.path() / rel).rdbuf();
    return s.str();
  }
  AppOptions Options(const std::string& dump) {
    AppOptions o;
    o.headless = true;
    o.assetFolder = dir.path().string();
    o.scene = "Field";
    o.seconds = 3;
    o.dumpPath = dir.File(dump);
    o.storePath = dir.File("store.db");
    return o;
  }
  TempDir dir;
};

// Runs seed 7 twice and seed 8 once. All three use one store file, which the second run finds
// already there, so the dumps must not depend on that either.
TEST_F(Automation, SameSceneSeedAndScriptGiveByteIdenticalDumps) {
  Write("script.json", R"([
    {"at": 0.5, "do": "key", "key": "d", "down": true},
    {"at": 1.0, "do": "set", "path": "/Walker", "field": "Wanderer.speed", "value": 2.5},
    {"after": 0.5, "do": "key", "key": "d", "down": false}])");
  AppOptions o = Options("a.json");
  o.scriptPath = dir.File("script.json");
  o.seed = 7;
  ASSERT_EQ(RunApp(o, {}), 0);
  o.dumpPath = dir.File("b.json");
  ASSERT_EQ(RunApp(o, {}), 0);
  o.seed = 8;
  o.dumpPath = dir.File("c.json");
  ASSERT_EQ(RunApp(o, {}), 0);
  const std::string a = Read("a.json");
  // Guards the comparison below: two missing dumps would both read as empty and count as equal.
  EXPECT_GT(a.size(), 200u);
  EXPECT_EQ(a, Read("b.json"));
  EXPECT_NE(a, Read("c.json"));  // the seed matters
}

TEST_F(Automation, ScriptActionsReachFieldsOperationsAndInput) {
  Write("script.json", R"([
    {"at": 0.1, "do": "call", "path": "/Walker", "op": "Wanderer.Press"},
    {"at": 0.2, "do": "call", "path": "/Walker", "op": "Wanderer.Press"},
    {"at": 0.3, "do": "call", "path": "/Other", "op": "Wanderer.Note", "arg": "hello"},
    {"at": 0.4, "do": "set", "path": "/Other", "field": "Wanderer.speed", "value": 0},
    {"at": 0.5, "do": "axis", "axis": "Horizontal", "value": -1},
    {"at": 0.6, "do": "call", "path": "/Nobody", "op": "Wanderer.Press"},
    {"at": 1.0, "do": "quit"}])");
  AppOptions o = Options("d.json");
  o.scriptPath = dir.File("script.json");
  LogCapture log;
  // The run still ends with 0 although one action names an object that doesn't exist; that is only
  // logged, and the later quit is still carried out.
  ASSERT_EQ(RunApp(o, {}), 0);
  const auto dump = nlohmann::json::parse(Read("d.json"));
  // Gives the fields of the first component of the object at this path. An unknown path gives
  // null, so the checks below fail with a message instead of crashing.
  auto fields = [&](const std::string& path) {
    for (const auto& obj : dump["objects"])
      if (obj["path"] == path) return obj["components"][0]["fields"];
    return nlohmann::json();
  };
  EXPECT_EQ(fields("/Walker")["presses"], 2);
  EXPECT_EQ(fields("/Walker")["steer"], -1.0);
  EXPECT_EQ(fields("/Other")["note"], "hello");
  EXPECT_EQ(fields("/Other")["speed"], 0.0);
  // The options ask for 3 seconds, so a time below 1.1 has to come from the quit at 1.0.
  EXPECT_LT(dump["unscaledTime"].get<double>(), 1.1);  // quit stopped the run
  // Actions are counted from 0: the call to /Nobody is the sixth entry, so it is reported as 5.
  EXPECT_TRUE(log.Contains("script action 5 (call): no object at \"/Nobody\""));
  // Every object is in the dump with its pose and flags.
  for (const auto& obj : dump["objects"]) {
    for (const char* key : {"path", "tag", "layer", "activeSelf", "activeInHierarchy", "position", "rotation"})
      EXPECT_TRUE(obj.contains(key)) << key;
  }
}

TEST_F(Automation, ASecondCopyOfTheGameSaysItIsAlreadyRunning) {
  // This open store stands for the first copy and stays open during the run. RunApp has to stop
  // with code 4 before it writes a dump or touches the saved money.
  OpenedStore first = SettingsStore::Open(dir.File("store.db"));
  ASSERT_EQ(first.outcome, StoreOpenOutcome::kCreatedNew);
  ASSERT_TRUE(first.store.SetInt("MyMoney", 4200));
  EXPECT_EQ(RunApp(Options("never.json"), {}), 4);
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.json")));
  EXPECT_EQ(first.store.GetInt("MyMoney"), 4200);
}

TEST_F(Automation, DumpEveryWritesATrace) {
  AppOptions o = Options("trace.json");
  o.seconds = 2;
  o.dumpEvery = 0.5;
  ASSERT_EQ(RunApp(o, {}), 0);
  const auto trace = nlohmann::json::parse(Read("trace.json"));
  ASSERT_TRUE(trace.is_array());
  // Two seconds at one entry per 0.5 s give four, or five when both ends are included.
  EXPECT_GE(trace.size(), 4u);
  EXPECT_LE(trace.size(), 5u);
  EXPECT_LT(trace[0]["frame"], trace[1]["frame"]);
}

TEST(AutomationScriptFile, BadActionsAreRefusedUpFrontWithTheirIndex) {
  // Pairs a script with a fragment of the expected message, since the full text may say more. Load
  // must refuse the whole script, so a faulty action behind a good one is reported before anything
  // runs.
  struct Case {
    const char* script;
    const char* message;
  };
  // Indexes count from 0, so "jump" as the second entry is action 1. 1e39 is a valid JSON number
  // and fits a double, but it is above the largest float, about 3.4e38, so the check has to cover
  // the float range too.
  const Case cases[] = {
      {R"({"do": "key"})", "a script is a list of actions"},
      {R"([{"at": 1}])", "action 0: needs \"do\""},
      {R"([{"do": "key", "key": "w"}, {"do": "jump"}])", "action 1: unknown action \"jump\""},
      {R"([{"do": "key", "key": "hyperdrive"}])", "action 0 (key): unknown key \"hyperdrive\""},
      {R"([{"do": "set", "path": "/A", "field": "X.y"}])", "needs \"value\""},
      {R"([{"do": "drag", "from": [1, 2], "to": [3]}])", "\"from\" and \"to\" must be [x, y]"},
      {R"([{"at": -1, "do": "quit"}])", "\"at\" must be seconds >= 0"},
      {R"([{"do": "tap", "x": "left", "y": 3}])", "action 0 (tap): \"x\" must be a number"},
      {R"([{"do": "call", "path": 7, "op": "A.B"}])", "action 0 (call): \"path\" must be text"},
      // What the check passes is all a run reads: no key it does not know, no number out of range.
      {R"([{"do": "tap", "at_point": [1, 2]}])", "action 0 (tap): \"at_point\" is not a key of this action"},
      {R"([{"do": "touch", "at_point": true, "x": 1, "y": 2}])", "action 0 (touch): \"at_point\" is not a key"},
      {R"([{"do": "tap", "x": 1}])", "action 0 (tap): needs \"y\""},
      {R"([{"do": "tap", "x": 1e39, "y": 2}])", "action 0 (tap): \"x\" must be a number"},
      {R"([{"do": "tap", "x": 1, "y": 2, "finger": 1e20}])", "action 0 (tap): \"finger\" must be a whole number 0..9"},
      {R"([{"do": "touch", "x": 1, "y": 2, "phase": "sideways"}])", "\"phase\" must be \"down\", \"move\" or \"up\""},
      {R"([{"do": "key", "key": "w", "down": 1}])", "action 0 (key): \"down\" must be true or false"},
      {R"([{"do": "tilt", "value": [0, 1e39, 0]}])", "action 0 (tilt): \"value\" must be [x, y, z] in g"},
      {R"({"actions": [], "actoins": []})", "\"actoins\" is not a key of a script"},
  };
  for (const Case& c : cases) {
    AutomationScript s;
    std::string error;
    EXPECT_FALSE(s.Load(nlohmann::json::parse(c.script), error)) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// Whatever the file holds, reading it ends with a one-line message naming it, in bounded time
// and memory.
TEST(AutomationScriptFile, HostileFilesAreRefusedWithTheirPlace) {
  TempDir dir;
  // A million open brackets would exhaust the stack of a reader that recurses without a limit. The
  // limit is 512 levels, so bracket 513 is the one reported.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  // 1e400 is beyond the largest double, about 1.8e308, and its first digit stands in column 28.
  // The last finger number is 2^64 - 1: it fits an unsigned 64-bit integer and would turn into -1
  // if narrowed to int before the range check.
  const std::pair<std::string, const char*> files[] = {
      {R"([{"do": "wait", "seconds": 1e400}])", "a number too large at line 1, column 28"},
      {R"([{"do": "tap", "x": -99999999999999999999e999, "y": 1}])", "a number too large at line 1"},
      {deep, "lists and objects nest deeper than 512 levels at line 1, column 513"},
      {R"([{"do": "tap", "x": 1, "y": 2, "finger": 18446744073709551615}])", "\"finger\" must be a whole number 0..9"},
  };
  for (const auto& [text, message] : files) {
    std::ofstream(dir.File("s.json")) << text;
    AutomationScript s;
    std::string error;
    EXPECT_FALSE(s.LoadFile(dir.File("s.json"), error));
    EXPECT_NE(error.find(dir.File("s.json") + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
  }
  std::ofstream(dir.File("many.json")) << nlohmann::json(std::vector<nlohmann::json>(100001, {{"do", "quit"}})).dump();
  {
    AutomationScript s;
    std::string error;
    EXPECT_FALSE(s.LoadFile(dir.File("many.json"), error));
    EXPECT_NE(error.find("a script of more than 100000 actions"), std::string::npos) << error;
  }
  // An endless file stops at the size every JSON file is held to.
  AutomationScript s;
  std::string error;
  // The device never reports an end, so only counting what has been read can stop the reader.
  EXPECT_FALSE(s.LoadFile("/dev/zero", error));
  EXPECT_EQ(error, "/dev/zero: larger than 16 MiB, not read");
  EXPECT_FALSE(s.LoadFile(dir.path().string(), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(AutomationScriptFile, DragsMoveAFingerAcrossFramesThenLiftIt) {
  World world;
  AutomationScript s;
  std::string error;
  ASSERT_TRUE(s.Load(nlohmann::json::parse(R"([{"do": "drag", "from": [100, 100], "to": [200, 100], "seconds": 0.1}])"), error));
  std::vector<float> xs;
  bool lifted = false;
  // Twelve frames of 0.02 s cover 0.24 s, more than twice the drag's 0.1 s, which leaves time for
  // the lift. Apply comes before RunFrame so that the frame sees the finger's new position.
  for (int frame = 0; frame < 12; ++frame) {
    s.Apply(world, frame * 0.02);
    world.RunFrame(0.02f);
    if (world.input().touchCount() == 1) {
      xs.push_back(world.input().GetTouch(0).position.x);
      lifted |= world.input().GetTouch(0).phase == TouchPhase::Ended;
    }
  }
  // The drag's 0.1 s spans five frames of 0.02 s. The x values must begin at 100, never step back
  // and end at 200, so the finger reaches its goal before it is gone.
  ASSERT_GE(xs.size(), 5u);
  EXPECT_FLOAT_EQ(xs.front(), 100);
  EXPECT_FLOAT_EQ(xs.back(), 200);
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
  EXPECT_TRUE(lifted);
  EXPECT_EQ(world.input().touchCount(), 0);
}

// An automatic player offered by the program: it picks the scene when the command line names
// none, starts once that scene is loaded, and a headless run ends as soon as it is through (or
// has given up, with its own exit code). A name the program does not offer is a bad command.
TEST_F(Automation, AnAutomaticPlayerPicksItsSceneStartsOnItAndEndsTheRun) {
  // Menu comes first, so landing on Field is due to the player's scene and not to the order of the
  // list.
  Write("scenes/scenes.json", R"({"scenes": ["Menu", "Field"]})");
  Write("scenes/Menu.json", R"({"objects": []})");
  std::string startedOn;
  int framesSeen = 0;
  AutoplayState outcome = AutoplayState::Done;
  AppHooks hooks;
  hooks.find_autoplay = [&](const std::string& name, std::string& error) -> std::optional<Autoplay> {
    if (name != "walk") {
      error = "there is only walk";
      return std::nullopt;
    }
    Autoplay play;
    play.scene = "Field";
    // Walker exists in Field and not in Menu, so finding it shows that the right scene was loaded
    // before start was called.
    play.start = [&](World& world) { startedOn = world.FindByName("Walker") ? "Field" : "elsewhere"; };
    // Calls 1 to 29 answer Playing and call 30 gives the outcome. The count and the outcome are
    // captured by reference, so the second run can change them without building new hooks.
    play.state = [&](World&) { return ++framesSeen < 30 ? AutoplayState::Playing : outcome; };
    return play;
  };
  AppOptions o = Options("d.json");
  o.scene.clear();
  o.seconds = 100;
  o.autoplay = "walk";
  EXPECT_EQ(RunApp(o, hooks), 0);
  EXPECT_EQ(startedOn, "Field");
  EXPECT_EQ(framesSeen, 30) << "the run went on after the player was through";

  outcome = AutoplayState::GaveUp;
  framesSeen = 0;
  EXPECT_EQ(RunApp(o, hooks), 5);
  EXPECT_EQ(framesSeen, 30);

  o.autoplay = "fly";
  // Code 2 covers both a name that the hook refuses and a program without a hook.
  EXPECT_EQ(RunApp(o, hooks), 2);
  EXPECT_EQ(RunApp(o, AppHooks{}), 2) << "a program that offers no automatic player";
}

TEST(CommandLine, OptionsAndTheirErrors) {
  std::string error;
  auto o = ParseCommandLine({"--headless", "--scene", "GameMap", "--seconds", "2.5", "--seed", "9", "--size",
                             "800x600", "--dump", "d.json", "--dump-every", "0.5", "--frame-time", "0.02"},
                            error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "GameMap");
  EXPECT_DOUBLE_EQ(o->seconds, 2.5);
  EXPECT_EQ(o->seed, 9u);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
  EXPECT_EQ(ParseCommandLine({"--autoplay", "tutorial"}, error)->autoplay, "tutorial");
  // 1e-300 is above 0 as a double but would become 0 as a float, so the lower bound has to catch
  // it along with 0. A missing value and an empty one get different messages for --autoplay, and
  // --dump-every is refused on its own because it depends on --dump.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds", "abc"}, "not a valid number"},
      {{"--frames", "-3"}, "not a whole number"},
      {{"--size", "800"}, "not a size"},
      {{"--frame-time", "0"}, "not a frame time from 0.0001 to 1 s"},
      {{"--frame-time", "1e-300"}, "not a frame time from 0.0001 to 1 s"},
      {{"--frame-time", "2"}, "not a frame time from 0.0001 to 1 s"},
      {{"--dump-every", "1"}, "--dump-every needs --dump"},
      {{"--fly"}, "unknown option \"--fly\""},
      {{"--autoplay"}, "--autoplay needs a value"},
      {{"--autoplay", ""}, "--autoplay needs a name"},
  };
  for (const auto& [args, message] : bad) {
    EXPECT_FALSE(ParseCommandLine(args, error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace furrow::test
