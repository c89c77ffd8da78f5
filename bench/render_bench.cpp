// Frame time of the window presenter at 1280 × 720 (SDL's offscreen driver unless a display
// is set: Mesa's software rasteriser here): the demo scene, and 500 moving lit boxes. Each
// reports the median of its frames (GPU work included) as "median_ms".
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/geometry/mesh_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/window/presenters.h"

namespace furrow {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// Bobs and turns its object: every box moves every frame.
class Bobber : public Component {
 public:
  float phase = 0;
  Vector3 base;
  void Start() override { base = transform().position(); }
  void Update() override {
    const float t = static_cast<float>(world().clock().time) + phase;
    transform().SetPositionAndRotation(base + Vector3{0, 0.5f + 0.5f * std::sin(t * 2), 0},
                                       Quaternion::Euler(0, t * 40, 0));
  }
  static void Declare(Declaration<Bobber>&) {}
};

void BuildBoxes(World& world) {
  SceneObject& cam = world.CreateObject("Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 30, -45});
  cam.transform().SetEulerAngles({35, 0, 0});
  cam.AddComponent<Camera>().farClipPlane = 300;
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  Light& sun_light = sun.AddComponent<Light>();
  sun_light.type = LightType::Directional;
  SceneObject& ground = world.CreateObject("Ground");
  ground.AddComponent<MeshFilter>().mesh = shapes::Plane(120, 120, 20);
  ground.AddComponent<MeshRenderer>();
  for (int i = 0; i < 8; ++i) {
    SceneObject& lamp = world.CreateObject("Lamp");
    lamp.transform().SetPosition({-35.0f + 10 * static_cast<float>(i), 3, 5.0f * static_cast<float>(i % 3)});
    Light& l = lamp.AddComponent<Light>();
    l.color = {1, 0.7f, 0.4f};
    l.intensity = 3;
    l.range = 12;
  }
  auto box_mesh = shapes::Box({1.2f, 1.2f, 1.2f});
  for (int i = 0; i < 500; ++i) {
    SceneObject& box = world.CreateObject("Box");
    box.transform().SetPosition({-37.5f + 3 * static_cast<float>(i % 25), 0, -20 + 3 * static_cast<float>(i / 25)});
    box.AddComponent<MeshFilter>().mesh = box_mesh;
    auto m = std::make_shared<Material>();
    m->color = {0.3f + 0.7f * static_cast<float>(i % 7) / 6, 0.4f, 0.9f - 0.6f * static_cast<float>(i % 5) / 4};
    box.AddComponent<MeshRenderer>().material = m;
    box.AddComponent<Bobber>().phase = static_cast<float>(i) * 0.37f;
  }
}

void RunScene(benchmark::State& state, bool demo) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  World world;
  std::unique_ptr<Presenter> presenter = CreateWindowPresenter();
  PresenterOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  std::string error;
  if (!presenter->Open(options, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  presenter->Attach(world);
  if (demo) {
    if (!world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error) || !world.scenes().LoadNow("Demo", &error)) {
      state.SkipWithError(error.c_str());
      presenter->Close();
      return;
    }
  } else {
    BuildBoxes(world);
  }
  auto frame = [&] {
    presenter->PumpEvents(world);
    world.RunFrame(1.0f / 60);
    presenter->Present(world);
    glFinish();  // count the GPU's work in the frame
  };
  for (int i = 0; i < 20; ++i) frame();  // uploads and first-frame work out of the way
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
  world.DestroyAllExceptPersistent();
  presenter->Close();
}

void BM_DemoScene(benchmark::State& state) { RunScene(state, true); }
void BM_FiveHundredMovingLitBoxes(benchmark::State& state) { RunScene(state, false); }

BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FiveHundredMovingLitBoxes)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
