// Engine core costs: instantiating objects from a template, and the frame loop's overhead per
// component per frame.
#include <benchmark/benchmark.h>

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {
namespace {

// Each hook does only a multiply or add or two, so the timings mostly measure the engine creating
// components and calling them.
class Ticker : public Component {
 public:
  float value = 0;
  float rate = 1;
  void Update() override { value += rate; }
  void FixedUpdate() override { value -= rate * 0.5f; }
  static void Declare(Declaration<Ticker>& d) { d.Field("value", &Ticker::value).Field("rate", &Ticker::rate); }
};

// Runs at the start of both benchmarks, and so again for each of their repetitions. The registered
// name has to match the "type" strings in CartTemplate.
void RegisterOnce() {
  ComponentRegistry::Global().Register<Ticker>("Ticker");
}

// A small vehicle-like template: a root with a component and five children.
nlohmann::json CartTemplate() {
  nlohmann::json children = nlohmann::json::array();
  // nlohmann reads a list of string-first pairs as an object and other lists as arrays, so the
  // extra braces make "components" an array holding one object. The children give no fields and
  // keep rate 1, while the root sets 2.
  for (const char* n : {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
    children.push_back({{"name", n}, {"position", {0, 0.5, 1}}, {"components", {{{"type", "Ticker"}}}}});
  return {{"name", "Cart"}, {"components", {{{"type", "Ticker"}, {"fields", {{"rate", 2}}}}}}, {"children", children}};
}

void BM_Instantiate1000FromTemplate(benchmark::State& state) {
  RegisterOnce();
  for (auto _ : state) {
    // A fresh world per iteration keeps objects from piling up; building it and its template stays
    // off the clock.
    state.PauseTiming();
    auto world = std::make_unique<World>();
    world->scenes().templates().Add("Cart", CartTemplate());
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(world->scenes().Instantiate("Cart"));
    state.PauseTiming();
    // Destroyed by hand while paused, or the teardown of 6000 scene objects would be timed at the
    // end of the scope.
    world.reset();
    state.ResumeTiming();
  }
  state.SetLabel("1000 objects of 6 scene objects each");
}
BENCHMARK(BM_Instantiate1000FromTemplate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameLoopPerComponent(benchmark::State& state) {
  RegisterOnce();
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("t").AddComponent<Ticker>();
  // One untimed frame, so that work done only on the first frame stays out of the figure.
  world.RunFrame(0.02f);
  for (auto _ : state) world.RunFrame(0.02f);  // one physics step + one update per component
  // The rate is component-frames per measured second, and kInvert turns it over: 1000 components
  // for 100 frames in 0.001 s give 1e-8 s, that is 10 ns.
  state.counters["ns_per_component_per_frame"] = benchmark::Counter(
      static_cast<double>(n) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopPerComponent)->Arg(100)->Arg(1000)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace furrow

int main(int argc, char** argv) {
  furrow::log::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
