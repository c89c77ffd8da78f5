// The settings store's two costs the player can feel: saving a whole game (one batch of a
// couple of hundred values, fully synced to disk) and reading it back at load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/store/settings_store.h"

namespace {

constexpr int kValues = 200;

// A fresh folder for the store, removed afterwards.
class BenchFolder {
 public:
  BenchFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("furrow-store-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Keys shaped like a saved game's: a position, an angle and a state per object.
std::vector<std::string> Keys(const char* prefix) {
  std::vector<std::string> keys;
  for (int i = 0; i < kValues; ++i) keys.push_back(prefix + std::to_string(i));
  return keys;
}

void WriteSave(furrow::SettingsStore& store, const std::vector<std::string>& ints,
               const std::vector<std::string>& floats, const std::vector<std::string>& texts, int g) {
  // Values change every save, as a moving tractor's do, so that no write is skipped as unchanged.
  for (int i = 0; i < kValues; ++i) {
    switch (i % 3) {
      case 0: store.SetInt(ints[i], g + i); break;
      case 1: store.SetFloat(floats[i], static_cast<float>(g) * 0.5f + static_cast<float>(i)); break;
      default: store.SetString(texts[i], "Plantsgrow " + std::to_string(g)); break;
    }
  }
}

void BM_CommitBatchOf200Writes(benchmark::State& state) {
  BenchFolder folder;
  furrow::OpenedStore opened = furrow::SettingsStore::Open(folder.File("settings.db"));
  if (!opened.store.IsPersistent()) {
    state.SkipWithError(opened.message.c_str());
    return;
  }
  const auto ints = Keys("CombineHarvestStatus");
  const auto floats = Keys("Pos_X");
  const auto texts = Keys("GroundStatuse");
  int g = 0;
  for (auto _ : state) {
    opened.store.BeginBatch();
    WriteSave(opened.store, ints, floats, texts, ++g);
    if (!opened.store.CommitBatch()) state.SkipWithError("a save failed");
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Read200Values(benchmark::State& state) {
  BenchFolder folder;
  furrow::OpenedStore opened = furrow::SettingsStore::Open(folder.File("settings.db"));
  const auto ints = Keys("CombineHarvestStatus");
  const auto floats = Keys("Pos_X");
  const auto texts = Keys("GroundStatuse");
  opened.store.BeginBatch();
  WriteSave(opened.store, ints, floats, texts, 1);
  opened.store.CommitBatch();
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      switch (i % 3) {
        case 0: benchmark::DoNotOptimize(opened.store.GetInt(ints[i])); break;
        case 1: benchmark::DoNotOptimize(opened.store.GetFloat(floats[i])); break;
        default: benchmark::DoNotOptimize(opened.store.GetString(texts[i])); break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK(BM_CommitBatchOf200Writes)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Read200Values)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  furrow::log::SetEchoToStderr(false);  // one "created a new store" line per run is noise here
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
