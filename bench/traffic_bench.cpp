// Frame cost of the road traffic on the game map: 8 and 100 AI cars driving the network, through
// the headless presenter and through the window presenter at 1280 × 720 (SDL's offscreen driver,
// Mesa's software rasteriser here). The cars are set on every other node round the network at
// the start and kept there (no spawning, no removal), so each run times the same number of cars.
// Each reports over its frames:
//   median_ms  median wall time of a frame
//   mean_ms    mean wall time of a frame
//   cpu_ms     mean process CPU time of a frame
//   cars       AI cars on the road at the end
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame_timing.h"

#include "game_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presenters.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_vehicle.h"
#include "traffic/create_ai_vehicle.h"
#include "traffic/vehicle_way.h"

namespace furrow {
namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kWarmUpFrames = 60;

// `count` cars on nodes spread over the whole network, which stay for the run.
bool Populate(World& world, int count, std::string& error) {
  world.clock().timeScale = 1;  // past the control choice
  SceneObject* root = world.FindByPath("/AIContoller");
  SceneObject* player = world.FindByPath("/Player");
  if (!root || !player) {
    error = "no traffic on the map";
    return false;
  }
  root->GetComponent<AIContoller>()->AIVehicle.maxVehicles = 1 << 20;
  player->GetComponent<CreateAIVehicle>()->SetEnabled(false);
  world.RunFrame(kFrameTime);
  std::vector<VehicleWay*> nodes(world.Running<VehicleWay>().begin(), world.Running<VehicleWay>().end());
  const size_t step = std::max<size_t>(1, nodes.size() / static_cast<size_t>(count));
  int made = 0;
  for (size_t i = 0; i < nodes.size() && made < count; i += step) {
    VehicleWay& node = *nodes[i];
    node.InstantiateTime = 0;
    node.stopDistance = 0;
    node.InstantiateCar();
    if (SceneObject* car = node.AiCarCreated.get()) {
      AIVehicle& ai = *car->GetComponent<AIVehicle>();
      ai.clearDistance = 1e9f;
      ai.stuckTime = 1e9f;
      ++made;
    }
  }
  if (made < count) {
    error = "only " + std::to_string(made) + " cars placed";
    return false;
  }
  return true;
}

void Run(benchmark::State& state, bool rendered, int cars) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  RegisterGameComponents();
  SettingsStore store;
  std::unique_ptr<Presenter> presenter = rendered ? CreateWindowPresenter() : CreateHeadlessPresenter();
  PresenterOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  std::string error;
  if (!presenter->Open(options, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    World world;
    world.SetService<SettingsStore>(&store);
    PhysicsWorld physics(world);
    presenter->Attach(world);
    if (!world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error) || !world.scenes().LoadNow("GameMap", &error) ||
        !Populate(world, cars, error)) {
      state.SkipWithError(error.c_str());
      presenter->Close();
      return;
    }
    auto frame = [&] {
      presenter->PumpEvents(world);
      world.RunFrame(kFrameTime);
      presenter->Present(world);
      if (rendered) glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    bench::TimeFrames(state, frame);
    state.counters["cars"] = static_cast<double>(world.Running<AIVehicle>().size());
    world.DestroyAllExceptPersistent();
  }
  presenter->Close();
}

void BM_TrafficHeadless(benchmark::State& state) { Run(state, false, static_cast<int>(state.range(0))); }
void BM_TrafficRendered(benchmark::State& state) { Run(state, true, static_cast<int>(state.range(0))); }

BENCHMARK(BM_TrafficHeadless)->Arg(8)->Arg(100)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrafficRendered)->Arg(8)->Arg(100)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
