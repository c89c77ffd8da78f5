// The saved game on the game map: a full save (every listed vehicle, implement and field,
// written as one batch to a store on disk, as the pause menu's button does) and a full restore
// (what the map's creation runs, on that store). Reports the mean wall time of each and the
// number of keys written. Each save is a player's first: onto an empty store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "game_components.h"
#include "persistence/save_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace furrow {
namespace {

// A store folder of its own, removed with everything in it when the benchmark ends.
struct StoreFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("furrow_saved_game_bench_" + std::to_string(::getpid()));
  StoreFolder() { std::filesystem::create_directories(dir); }
  ~StoreFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string store() const { return (dir / "settings.db").string(); }
};

// The game map on a store of its own on disk, one frame in (so the restore at creation and the
// first frame have run).
struct MapOnDisk {
  StoreFolder folder;
  OpenedStore opened = SettingsStore::Open(folder.store());
  World world;
  PhysicsWorld physics{world};
  SaveSystem* saves = nullptr;

  bool Open(benchmark::State& state) {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&opened.store);
    std::string error;
    if (!world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error) ||
        !world.scenes().LoadNow("GameMap", &error) || !(saves = world.FindComponent<SaveSystem>())) {
      state.SkipWithError(error.empty() ? "no saved game on the map" : error.c_str());
      return false;
    }
    world.RunFrame(1.0f / 60);
    return true;
  }
};

void BM_SaveGameMap(benchmark::State& state) {
  MapOnDisk map;
  if (!map.Open(state)) return;
  // Each save lands on an empty store, so every key is written (a save of unchanged values
  // would measure less than a player's first save does).
  for (auto _ : state) {
    state.PauseTiming();
    map.opened.store.DeleteAll();
    state.ResumeTiming();
    map.saves->SaveGame();
  }
  state.counters["keys"] = static_cast<double>(map.opened.store.KeyCount());
}

void BM_RestoreGameMap(benchmark::State& state) {
  MapOnDisk map;
  if (!map.Open(state)) return;
  map.saves->SaveGame();
  for (auto _ : state) map.saves->LoadGame();
  state.counters["keys"] = static_cast<double>(map.opened.store.KeyCount());
}

BENCHMARK(BM_SaveGameMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreGameMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
