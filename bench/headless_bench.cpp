// Speed of a headless run: the test ground with its three vehicles, the player's car driven at
// full throttle, through the headless presenter (UI layout, visibility, sound) and the physics
// exactly as the app's loop runs it, at the default frame time of 1/60 s. Reports:
//   x_real_time       simulated seconds per wall second (the game map's goal is 200 or more)
//   cpu_us            mean process CPU time of a frame
//   allocs_per_frame  heap allocations per steady frame (operator new and malloc)
//   startup_ms        loading the scene (textures, meshes, templates) until its first frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "frame_timing.h"
#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presenters.h"
#include "support/allocation_counter.h"

namespace furrow {
namespace {

constexpr float kFrameTime = 1.0f / 60;

void BM_HeadlessTestGround(benchmark::State& state) {
  RegisterGameComponents();
  SettingsStore store;  // in memory
  std::unique_ptr<Presenter> presenter = CreateHeadlessPresenter();
  std::string error;
  if (!presenter->Open(PresenterOptions{}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    World world;
    world.SetService<SettingsStore>(&store);
    PhysicsWorld physics(world);
    presenter->Attach(world);
    const auto load0 = std::chrono::steady_clock::now();
    if (!world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error) ||
        !world.scenes().LoadNow("TestGround", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    world.input().OverrideAxis("Vertical", 1);
    auto frame = [&] {
      presenter->PumpEvents(world);
      world.RunFrame(kFrameTime);
      presenter->Present(world);
    };
    frame();
    state.counters["startup_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load0).count();
    for (int i = 0; i < 300; ++i) frame();  // everything started, lists at their working size

    long frames = 0;
    const double cpu0 = bench::CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    uint64_t allocations = 0;
    {
      test::AllocationCounter counter;
      for (auto _ : state) {
        frame();
        ++frames;
      }
      allocations = counter.count();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = bench::CpuSeconds() - cpu0;
    if (frames > 0 && wall > 0) {
      state.counters["x_real_time"] = static_cast<double>(frames) * kFrameTime / wall;
      state.counters["cpu_us"] = cpu * 1e6 / static_cast<double>(frames);
      state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    }
    world.DestroyAllExceptPersistent();
  }
  presenter->Close();
}

// 3600 frames: a minute of game time.
BENCHMARK(BM_HeadlessTestGround)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
