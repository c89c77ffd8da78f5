// What a run writes and where it keeps things: a dump or screenshot is whole or not there, with
// a message and a non-zero exit when the disk refuses it; a run never writes over the store or
// the script it was given; a mistyped --store never takes the place of the file it names; a
// missing user data folder is named with its reason; the sound file holds the run's sound.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/app/app.h"
#include "platform/audio/signal.h"
#include "platform/audio/wav_file.h"
#include "platform/render/texture.h"
#include "platform/store/child_process.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_files.h"
#include "platform/window/presenters.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

class Outputs : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "scenes");
    WriteBytes(dir.path() / "scenes/scenes.json", R"({"scenes": ["Field"]})");
    // Enough objects that a dump takes more than one write.
    std::string objects;
    for (int i = 0; i < 400; ++i) objects += (i ? "," : "") + std::string(R"({"name": "Post )") + std::to_string(i) + "\"}";
    WriteBytes(dir.path() / "scenes/Field.json", "{\"objects\": [" + objects + "]}");
  }
  AppOptions Options() const {
    AppOptions o;
    o.headless = true;
    o.assetFolder = dir.path().string();
    o.frames = 2;
    o.storePath = dir.File("store.db");
    return o;
  }
  TempDir dir;
};

// A child with a file size limit: writes past it fail with EFBIG, as on a full disk.
int RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  ChildProcess child([&](int) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return body();
  });
  return child.Wait();
}

TEST_F(Outputs, ADumpTheDiskRefusesIsAnErrorAndLeavesNoPieceOfIt) {
  AppOptions o = Options();
  o.dumpPath = "/dev/full";
  LogCapture log;
  EXPECT_EQ(RunApp(o, {}), 3);
  EXPECT_TRUE(log.Contains("error: state dump: /dev/full: cannot be written (No space left on device)")) << log.text();

  // A regular file on a disk that fills up: the old dump stays as it was.
  o.dumpPath = dir.File("dump.json");
  WriteBytes(o.dumpPath, "the last good dump");
  {
    OpenedStore made = SettingsStore::Open(o.storePath);  // the store exists before the limit
  }
  for (const bool trace : {false, true}) {
    o.dumpEvery = trace ? 0.0 : -1.0;
    EXPECT_EQ(RunWithFileSizeLimit(16 * 1024, [&] { return RunApp(o, {}); }), 3);
    EXPECT_EQ(ReadBytes(o.dumpPath), "the last good dump");
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
  }
  // With room, the dump replaces it.
  o.dumpEvery = -1;
  EXPECT_EQ(RunApp(o, {}), 0);
  EXPECT_NE(ReadBytes(o.dumpPath).find("\"/Post 399\""), std::string::npos);
}

TEST_F(Outputs, AScreenshotTheDiskRefusesIsAnError) {
  const std::vector<uint8_t> rgba(256 * 256 * 4, 200);
  std::string error;
  EXPECT_FALSE(SavePng("/dev/full", 256, 256, rgba, error));
  EXPECT_EQ(error, "/dev/full: cannot be written (No space left on device)");
  const std::string shot = dir.File("shot.png");
  WriteBytes(shot, "old picture");
  EXPECT_EQ(RunWithFileSizeLimit(1024, [&] { return SavePng(shot, 256, 256, rgba, error) ? 0 : 7; }), 7);
  EXPECT_EQ(ReadBytes(shot), "old picture");
  ASSERT_TRUE(SavePng(shot, 256, 256, rgba, error)) << error;
  EXPECT_EQ(ReadBytes(shot).substr(1, 3), "PNG");
}

TEST_F(Outputs, NoOutputIsWrittenOverTheStoreOrTheScript) {
  {
    OpenedStore made = SettingsStore::Open(dir.File("store.db"));
    ASSERT_TRUE(made.store.SetInt("MyMoney", 4321));
  }
  WriteBytes(dir.File("script.json"), R"([{"do": "quit"}])");
  fs::create_symlink(dir.File("store.db"), dir.File("link.db"));
  const std::string store_bytes = ReadBytes(dir.File("store.db"));
  struct Case {
    const char* dump;
    const char* screenshot;
    const char* message;
    const char* wav = "";
  };
  const Case cases[] = {
      {"store.db", "", "--dump "},
      {"./store.db", "", "is a settings store file"},
      {"link.db", "", "is a settings store file"},
      {"store.db.last-good", "", "is a settings store file"},
      {"script.json", "", "is the script"},
      {"", "store.db", "--screenshot "},
      {"same.out", "same.out", "--dump and --screenshot name the same file"},
      {"", "", "--wav ", "store.db"},
      {"", "same.out", "--screenshot and --wav name the same file", "same.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dump) + " / " + c.screenshot);
    AppOptions o = Options();
    o.scriptPath = dir.File("script.json");
    if (*c.dump) o.dumpPath = (dir.path() / c.dump).string();
    if (*c.screenshot) o.screenshotPath = (dir.path() / c.screenshot).string();
    if (*c.wav) o.soundPath = (dir.path() / c.wav).string();
    LogCapture log;
    EXPECT_EQ(RunApp(o, {}), 2);
    EXPECT_TRUE(log.Contains(c.message)) << log.text();
    EXPECT_EQ(ReadBytes(dir.File("store.db")), store_bytes);
    EXPECT_EQ(ReadBytes(dir.File("script.json")), R"([{"do": "quit"}])");
  }
}

// A screenshot the script asks for obeys the same rule: never over the store, the script or
// another output (a headless run draws nothing, so the check is all that runs).
TEST_F(Outputs, AScriptsScreenshotIsNeverWrittenOverWhatTheRunKeeps) {
  {
    OpenedStore made = SettingsStore::Open(dir.File("store.db"));
    ASSERT_TRUE(made.store.SetInt("MyMoney", 4321));
  }
  const std::string store_bytes = ReadBytes(dir.File("store.db"));
  struct Case {
    const char* shot;
    const char* message;
  } cases[] = {
      {"store.db", "is a settings store file"},
      {"shots.json", "is the script"},
      {"dump.json", "is --dump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    const std::string script = R"([{"do": "screenshot", "file": ")" + dir.File(c.shot) + R"("}])";
    WriteBytes(dir.File("shots.json"), script);
    AppOptions o = Options();
    o.scriptPath = dir.File("shots.json");
    o.dumpPath = dir.File("dump.json");
    LogCapture log;
    EXPECT_EQ(RunApp(o, {}), 2);
    EXPECT_TRUE(log.Contains(c.message)) << log.text();
    EXPECT_EQ(ReadBytes(dir.File("store.db")), store_bytes);
    EXPECT_EQ(ReadBytes(dir.File("shots.json")), script);
  }
}

// A run's sound mixed into a WAV file: exactly the frames' time of it, what was playing, and
// byte for byte the same file from the same run.
TEST_F(Outputs, TheSoundFileHoldsTheRunsSoundExactly) {
  WriteBytes(dir.path() / "scenes/Field.json", R"({"objects": [
    {"name": "Ear", "components": [{"type": "AudioListener"}]},
    {"name": "Tone", "components": [{"type": "AudioSource", "fields": {"clip": "Tone440", "loop": true}}]}]})");
  AppHooks hooks;
  hooks.make_presenter = [](bool) { return CreateHeadlessPresenter(); };
  AppOptions o = Options();
  o.frames = 30;
  std::string bytes[2];
  for (std::string& b : bytes) {
    o.soundPath = dir.File("run.wav");
    ASSERT_EQ(RunApp(o, hooks), 0);
    b = ReadBytes(o.soundPath);
  }
  EXPECT_EQ(bytes[0], bytes[1]);
  WavData wav;
  std::string error;
  ASSERT_TRUE(ReadWav(o.soundPath, wav, error)) << error;
  EXPECT_EQ(wav.frames(), 44100u / 2);
  EXPECT_NEAR(MeasureFrequency(wav.Channel(0), wav.sampleRate), 440, 2);

  o.soundPath = dir.File("no-such-folder/run.wav");
  LogCapture log;
  EXPECT_EQ(RunApp(o, hooks), 1);
  EXPECT_TRUE(log.Contains("sound file " + o.soundPath + ": cannot write")) << log.text();
}

// The default store's path may hold anything (it is moved aside); a path the player typed that
// holds their script is a mix-up: refused, and the file stays exactly as it was.
TEST_F(Outputs, AStorePathHoldingAFileThatIsNoDatabaseIsRefused) {
  const std::string drive = R"([{"do": "key", "key": "w"}, {"do": "quit"}])";
  WriteBytes(dir.File("drive.json"), drive);
  AppOptions o = Options();
  o.storePath = dir.File("drive.json");
  LogCapture log;
  EXPECT_EQ(RunApp(o, {}), 2);
  EXPECT_TRUE(log.Contains("drive.json: is not a settings store (not an SQLite database")) << log.text();
  EXPECT_EQ(ReadBytes(dir.File("drive.json")), drive);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "drive.json" || name == "scenes") << name << " was made";
  }
  // An empty file or a new name is a store to make, as before.
  o.storePath = dir.File("new.db");
  EXPECT_EQ(RunApp(o, {}), 0);
}

// Runs with the environment changed for this scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(Outputs, AMissingUserDataFolderIsNamedWithItsReason) {
  WriteBytes(dir.File("a-file"), "not a folder");
  struct Case {
    std::optional<std::string> xdg, home;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("a-file"), std::nullopt,
       "the user data folder " + dir.File("a-file") + "/furrow (from XDG_DATA_HOME) cannot be made: Not a directory"},
      {std::nullopt, std::nullopt, "neither XDG_DATA_HOME nor HOME is set"},
      {std::nullopt, dir.File("a-file"), "the user data folder " + dir.File("a-file") + "/.local/share/furrow (from HOME)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    ScopedEnv home("HOME", c.home ? c.home->c_str() : nullptr);
    AppOptions o = Options();
    o.storePath.clear();  // the default store, which lives in that folder
    LogCapture log;
    EXPECT_EQ(RunApp(o, {}), 0) << "the game runs on, keeping nothing";
    EXPECT_TRUE(log.Contains("error: " + c.message)) << log.text();
    EXPECT_TRUE(log.Contains("; no log file is kept and nothing is saved\n")) << log.text();
    EXPECT_TRUE(log.Contains("settings store: there is no file to keep it in")) << log.text();
  }
}

}  // namespace
}  // namespace furrow::test
