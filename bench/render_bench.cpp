// Frame time of the window presenter at 1280 × 720 (SDL's offscreen driver unless a display
// is set: Mesa's software rasteriser here) over a table of fixed scenes: the 200 boxes of the
// side-by-side picture, the demo yard, 500 moving lit boxes, every scene file named in
// kSceneFiles that the assets hold (the game map once it exists), and the game map seen over
// field 1, bare (GameMapFieldView, also at the lowest and highest quality level) and with a
// ripe crop on every field (GameMapCrops), the map from high above its south-west quarter
// (GameMapOverview), the map seen across from a corner at each quality level
// (GameMapOverviewLow, ...Medium, ...High), and the main menu at each graphics quality. Each
// reports, over its frames (GPU work included):
//   median_ms       median wall time of a frame
//   mean_ms         mean wall time of a frame
//   cpu_ms          mean process CPU time of a frame (every thread: the rasteriser's too)
//   first_frame_ms  from opening the window until the first frame was drawn
//   first_frame_from_start_ms  the same from the program's start (for a run of one scene)
// and what its last frame drew (FrameStats): triangles, draws, meshes, impostors (far quads),
// detail_skipped (detail props the level leaves out), shadow_casters (meshes in the sun's map).
// FURROW_BENCH_TRIANGLES=1 prints where the triangles the main camera has in view come from.
// FURROW_BENCH_SHOTS=DIR saves each scene's last frame there.
// scripts/peer_side_by_side.py runs the boxes against the peer; scripts/bench_pairs.py
// compares two builds.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "view_triangles.h"
#include "frontend/main_menu.h"
#include "game_components.h"
#include "platform/render/display.h"
#include "platform/render/frame_stats.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/window/presenters.h"
#include "vehicles/vehicle_gui.h"
#include "world/camera_default.h"

namespace furrow {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// About when the program started (static initialisation), for the first frame of a run that
// times one scene only.
const auto program_start = std::chrono::steady_clock::now();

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

// The peer's picture: 200 boxes 2 m wide on a 1 m grid (20 × 10, overlapping) under one sun,
// seen from (0, 5, -10) looking at the origin. The peer's world is right-handed with the
// camera on +z; ours is left-handed, so its z is mirrored and the picture is the same.
bool BuildCubes200(World& world, std::string&) {
  SceneObject& cam = world.CreateObject("Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 5, -10});
  cam.transform().LookAt({0, 0, 0});
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 70;
  camera.nearClipPlane = 0.05f;
  camera.farClipPlane = 100;
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.3f, 0.3f, 0.3f, 1};
  SceneObject& sun = world.CreateObject("Sun");  // shining along +z, as the peer's along -z
  sun.AddComponent<Light>().type = LightType::Directional;
  auto box_mesh = shapes::Box({2, 2, 2});
  auto material = std::make_shared<Material>();
  for (int i = 0; i < 200; ++i) {
    SceneObject& box = world.CreateObject("Box");
    box.transform().SetPosition({static_cast<float>(i % 20 - 10), 0, -static_cast<float>(i / 20 - 10)});
    box.AddComponent<MeshFilter>().mesh = box_mesh;
    box.AddComponent<MeshRenderer>().material = material;
  }
  return true;
}

bool BuildMovingBoxes(World& world, std::string&) {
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
  return true;
}

std::function<bool(World&, std::string&)> SceneFile(std::string name) {
  return [name](World& world, std::string& error) {
    RegisterGameComponents();  // the scene files hold the game's components too
    return world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error) && world.scenes().LoadNow(name, &error);
  };
}

// Holds the game map's main camera at `from`, looking at `at`: the roster would hand the camera
// back to the orbit camera, which follows the tractor.
void HoldMainCamera(World& world, Vector3 from, Vector3 at) {
  if (SceneObject* camera = world.FindByPath("/Main Camera")) {
    if (VehicleGUI* roster = camera->GetComponent<VehicleGUI>()) roster->SetEnabled(false);
    if (CameraDefault* orbit = camera->GetComponent<CameraDefault>()) orbit->SetEnabled(false);
    camera->transform().SetPosition(from);
    camera->transform().LookAt(at);
  }
}

// The game map seen from above the corner of field 1, the main camera held there looking over
// it; with crops, every field's crop stands (wheat and corn by turns).
bool BuildFieldView(World& world, std::string& error, bool crops) {
  if (!SceneFile("GameMap")(world, error)) return false;
  const SceneObject* fields = world.FindByPath("/Fields");
  int n = 0;
  if (fields && crops)
    for (Transform* field : fields->transform().children())
      if (Transform* crop = field->Find(n++ % 2 ? "Corn Plants" : "Wheat Plants")) crop->sceneObject().SetActive(true);
  HoldMainCamera(world, {-95, 14, -150}, {-75, 0, -105});
  return true;
}

// The map from high above the south-west: the farmyard, fields 1 and 4, the fuel station and
// the roads between, the woods and the hills beyond the walls, as far as the draw distance.
bool BuildAerialView(World& world, std::string& error) {
  if (!SceneFile("GameMap")(world, error)) return false;
  HoldMainCamera(world, {-330, 190, -420}, {-60, 0, -60});
  return true;
}

// The map seen across from its south-west corner, 30 m up, toward its middle: woods, fields,
// farms and roads as far as the fog lets any view reach, the most a frame of the map draws.
bool BuildCornerView(World& world, std::string& error, int level) {
  if (!BuildFieldView(world, error, false)) return false;
  if (SceneObject* camera = world.FindByPath("/Main Camera")) {
    camera->transform().SetPosition({-440, 30, -440});
    camera->transform().LookAt({0, 0, 0});
    if (Camera* c = camera->GetComponent<Camera>()) c->farClipPlane = 1600;
  }
  world.Service<Display>()->SetQualityLevel(level);
  return true;
}

// The menu after the player chose graphics quality `quality` (1 low, 2 medium, 3 high): what
// the choice saves shows as the menu's frame time at each level.
bool BuildMenuAtQuality(World& world, std::string& error, int quality) {
  if (!SceneFile("MainMenu")(world, error)) return false;
  MainMenu* menu = world.FindComponent<MainMenu>();
  if (!menu) {
    error = "the menu scene has no MainMenu";
    return false;
  }
  menu->QualitySetting(quality);
  return true;
}

// Scene files benchmarked when the assets hold them: name in the report, scene name.
const char* const kSceneFiles[][2] = {
    {"DemoYard", "Demo"},
    {"GameMap", "GameMap"},
};

void RunScene(benchmark::State& state, const std::string& name,
              const std::function<bool(World&, std::string&)>& build) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto opened_at = std::chrono::steady_clock::now();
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
  if (!build(world, error)) {
    state.SkipWithError(error.c_str());
    presenter->Close();
    return;
  }
  auto frame = [&] {
    presenter->PumpEvents(world);
    world.RunFrame(1.0f / 60);
    presenter->Present(world);
    glFinish();  // count the GPU's work in the frame
  };
  frame();
  const auto first_at = std::chrono::steady_clock::now();
  const double first_ms = std::chrono::duration<double, std::milli>(first_at - opened_at).count();
  state.counters["first_frame_from_start_ms"] =
      std::chrono::duration<double, std::milli>(first_at - program_start).count();
  for (int i = 0; i < 20; ++i) frame();  // uploads, shader builds and first-frame work out of the way
  bench::TimeFrames(state, frame);
  state.counters["first_frame_ms"] = first_ms;
  if (std::getenv("FURROW_BENCH_TRIANGLES"))
    for (const auto& [group, triangles] : bench::MainCameraLoad(world).byGroup)
      std::printf("  %-40s %7ld\n", group.c_str(), triangles);
  if (const FrameStats* drawn = world.Service<FrameStats>()) {
    state.counters["triangles"] = static_cast<double>(drawn->triangles);
    state.counters["draws"] = drawn->draws;
    state.counters["meshes"] = drawn->meshes;
    state.counters["impostors"] = drawn->impostors;
    state.counters["detail_skipped"] = drawn->detailSkipped;
    state.counters["shadow_casters"] = drawn->shadowCasters;
  }
  // FURROW_BENCH_SHOTS=DIR keeps each scene's last frame as DIR/NAME.png, to see what was timed.
  if (const char* dir = std::getenv("FURROW_BENCH_SHOTS"))
    if (!presenter->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) state.SetLabel(error);
  world.DestroyAllExceptPersistent();
  presenter->Close();
}

int RegisterScenes() {
  auto add = [](const std::string& name, std::function<bool(World&, std::string&)> build, int frames) {
    benchmark::RegisterBenchmark(("BM_Render/" + name).c_str(),
                                 [name, build](benchmark::State& state) { RunScene(state, name, build); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(frames);
  };
  add("Cubes200", BuildCubes200, 300);  // as many frames as the peer counts
  for (const auto& [report, scene] : kSceneFiles)
    if (std::filesystem::exists(std::string(FURROW_SOURCE_DIR "/assets/scenes/") + scene + ".json"))
      add(report, SceneFile(scene), 120);
  if (std::filesystem::exists(FURROW_SOURCE_DIR "/assets/scenes/GameMap.json")) {
    add("GameMapFieldView", [](World& w, std::string& e) { return BuildFieldView(w, e, false); }, 120);
    add("GameMapCrops", [](World& w, std::string& e) { return BuildFieldView(w, e, true); }, 120);
    add("GameMapOverview", BuildAerialView, 120);
    // The same view at the lowest and the highest quality level (the one above is the middle).
    for (const auto& [suffix, level] : {std::pair{"Low", 0}, std::pair{"High", 2}})
      add(std::string("GameMapFieldView") + suffix,
          [level](World& w, std::string& e) {
            if (!BuildFieldView(w, e, false)) return false;
            w.Service<Display>()->SetQualityLevel(level);
            return true;
          },
          120);
    for (const auto& [suffix, level] : {std::pair{"Low", 0}, std::pair{"Medium", 1}, std::pair{"High", 2}})
      add(std::string("GameMapOverview") + suffix,
          [level](World& w, std::string& e) { return BuildCornerView(w, e, level); }, 60);
  }
  if (std::filesystem::exists(FURROW_SOURCE_DIR "/assets/scenes/MainMenu.json"))
    for (const auto& [suffix, quality] : {std::pair{"Low", 1}, std::pair{"Medium", 2}, std::pair{"High", 3}})
      add(std::string("MainMenu") + suffix, [quality](World& w, std::string& e) { return BuildMenuAtQuality(w, e, quality); }, 120);
  add("MovingBoxes500", BuildMovingBoxes, 120);
  return 0;
}
const int registered = RegisterScenes();

}  // namespace
}  // namespace furrow

BENCHMARK_MAIN();
