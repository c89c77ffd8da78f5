// Mutation fuzzing of the scene and script loaders, and every input it ever crashed on, kept.
//
// The fuzz run is a fixed number of seeded rounds, so CI does the same work every time (well
// under a minute under the sanitizers). For a longer hunt:
//   FURROW_FUZZ_SECONDS=600 FURROW_FUZZ_SEED=7 build-asan/tests/test_app --gtest_filter='LoaderFuzz.*'
// A round that crashes leaves its files in the folder printed at the start; with
// FURROW_FUZZ_KEEP=DIR the files of every failing round are copied into DIR and the run goes on.
// Copy them into a new folder under fuzz_regressions/ to keep the case.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "loader_fuzz.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 500;

// A round far beyond any normal one (tens of milliseconds under the sanitizers) is a hang, and
// a process this large is memory running away: either ends the run with the round's folder
// named, before the machine notices.
constexpr auto kHangAfter = std::chrono::seconds(60);
constexpr long kMaxResidentBytes = 6L << 30;

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

class Watchdog {
 public:
  explicit Watchdog(std::string folder) : folder_(std::move(folder)), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void RoundStarts(int round) {
    round_start_ = std::chrono::steady_clock::now().time_since_epoch().count();
    round_ = round;
  }

 private:
  void Watch() {
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const auto started = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(round_start_.load()));
      const bool hung = round_ >= 0 && std::chrono::steady_clock::now() - started > kHangAfter;
      const long resident = ResidentBytes();
      if (hung || resident > kMaxResidentBytes) {
        std::fprintf(stderr, "round %d %s: its files are in %s\n", round_.load(),
                     hung ? "hangs" : ("grew to " + std::to_string(resident >> 20) + " MiB").c_str(), folder_.c_str());
        std::abort();
      }
    }
  }
  const std::string folder_;
  std::atomic<bool> stop_{false};
  std::atomic<int> round_{-1};
  std::atomic<std::chrono::steady_clock::rep> round_start_{0};
  std::thread thread_;
};

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

int FailureCount() { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

TEST(LoaderFuzz, MangledInputsLoadOrFailWithAMessage) {
  RegisterFuzzComponents();
  TempDir dir;
  LoaderFuzz fuzz(dir.path());
  const long seconds = EnvNumber("FURROW_FUZZ_SECONDS", 0);
  const char* keep_env = std::getenv("FURROW_FUZZ_KEEP");
  const std::string keep = keep_env ? keep_env : "";
  std::mt19937_64 random(static_cast<unsigned long>(EnvNumber("FURROW_FUZZ_SEED", 20250611)));
  std::printf("[ info     ] the running round's files are in %s\n", dir.path().c_str());
  std::fflush(stdout);  // still there when a round brings the process down
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int rounds = 0, scenes_loaded = 0, scripts_loaded = 0;
  Watchdog watchdog(dir.path().string());
  while (seconds > 0 ? std::chrono::steady_clock::now() < until : rounds < kRounds) {
    const FuzzInput input = fuzz.Mutate(random);
    watchdog.RoundStarts(rounds);
    FuzzOutcome outcome;
    const int failures_before = FailureCount();
    EXPECT_NO_THROW(outcome = fuzz.Run(input)) << "round " << rounds;
    if (FailureCount() != failures_before) {
      if (!keep.empty()) {
        const fs::path to = fs::path(keep) / ("round-" + std::to_string(rounds));
        fs::create_directories(to);
        const std::pair<const char*, const char*> files[] = {{"scenes/Fuzz.json", "scene.json"},
                                                             {"templates/Cart.json", "template.json"},
                                                             {"script.json", "script.json"},
                                                             {"scenes/scenes.json", "scenes.json"}};
        for (const auto& [from, name] : files) fs::copy_file(dir.path() / from, to / name, fs::copy_options::overwrite_existing);
        if (input.async) std::ofstream(to / "async");
      } else {
        ADD_FAILURE() << "round " << rounds << " scene:\n" << input.scene.substr(0, 4000) << "\nscript:\n"
                      << input.script.substr(0, 2000);
        return;
      }
    }
    scenes_loaded += outcome.scene_loaded;
    scripts_loaded += outcome.script_loaded;
    ++rounds;
  }
  std::printf("[ info     ] %d rounds: %d scenes and %d scripts loaded, the rest refused\n", rounds, scenes_loaded,
              scripts_loaded);
  // Both outcomes were exercised for both loaders.
  EXPECT_GT(scenes_loaded, rounds / 10);
  EXPECT_LT(scenes_loaded, rounds);
  EXPECT_GT(scripts_loaded, rounds / 10);
  EXPECT_LT(scripts_loaded, rounds);
}

std::string ReadIfThere(const fs::path& path) {
  if (!fs::exists(path)) return {};
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// Each folder holds the files of one round that once crashed, hung or threw; a missing file is
// the seed's.
TEST(LoaderFuzz, InputsThatOnceCrashedLoadOrFailWithAMessage) {
  RegisterFuzzComponents();
  const fs::path cases = fs::path(FURROW_SOURCE_DIR) / "tests/platform/app/fuzz_regressions";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(cases)) {
    if (!entry.is_directory()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    FuzzInput input;
    input.scene = ReadIfThere(entry.path() / "scene.json");
    input.templ = ReadIfThere(entry.path() / "template.json");
    input.script = ReadIfThere(entry.path() / "script.json");
    input.scene_list = ReadIfThere(entry.path() / "scenes.json");
    input.async = fs::exists(entry.path() / "async");
    TempDir dir;
    LoaderFuzz fuzz(dir.path());
    Watchdog watchdog(entry.path().string());
    watchdog.RoundStarts(count);
    EXPECT_NO_THROW(fuzz.Run(input));
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace furrow::test
