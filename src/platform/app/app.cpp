#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/app/automation_script.h"
#include "platform/app/display_settings.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/gallery.h"
#include "platform/app/window_memory.h"
#include "platform/app/state_dump.h"
#include "platform/physics/physics_world.h"
#include "platform/render/display.h"
#include "platform/runtime/log.h"
#include "platform/runtime/output_file.h"
#include "platform/runtime/quit_request.h"
#include "platform/runtime/user_paths.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"

namespace furrow {

namespace {

class NullPresenter final : public Presenter {
 public:
  bool Open(const PresenterOptions&, std::string&) override { return true; }
  void Attach(World&) override {}
  bool PumpEvents(World&) override { return true; }
  void Present(World&) override {}
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "this run draws nothing, so there is no screenshot";
    return false;
  }
  void Close() override {}
};

// Writes dumps as they come: one JSON document, or a JSON list of them for a trace. The file
// appears complete at Close, or not at all.
class DumpWriter {
 public:
  bool Open(const std::string& path, bool trace, std::string& error) {
    trace_ = trace;
    if (!out_.Open(path, error)) return false;
    if (trace_) out_.Write("[\n");
    return true;
  }
  void Write(const World& world) {
    if (!out_.is_open()) return;
    // Text set by code is not always valid UTF-8; the dump shows it rather than stopping.
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    if (trace_) {
      out_.Write(count_++ ? ",\n" : "");
      out_.Write(DumpWorld(world).dump(-1, ' ', false, kReplace));
    } else {
      out_.Write(DumpWorld(world).dump(1, ' ', false, kReplace) + "\n");
    }
  }
  // True when there was nothing to write or all of it is written.
  bool Close(std::string& error) {
    if (!out_.is_open()) return true;
    if (trace_) out_.Write("\n]\n");
    return out_.Commit(error);
  }

 private:
  OutputFile out_;
  bool trace_ = false;
  int count_ = 0;
};

// An output file that would land on a file the run reads or keeps: the settings store (and the
// files beside it), the script, or the other output; `shots` are the script's screenshots.
// Empty when there is none.
std::string OutputClash(const AppOptions& o, const std::string& store_path,
                        const std::vector<std::string>& shots = {}) {
  struct Named {
    const char* what;
    std::string path;
  };
  std::vector<Named> kept;
  if (!store_path.empty())
    for (const std::string& f : StoreFiles(store_path)) kept.push_back({"a settings store file", f});
  kept.push_back({"the script", o.scriptPath});
  const Named outputs[] = {{"--dump", o.dumpPath}, {"--screenshot", o.screenshotPath}, {"--wav", o.soundPath}};
  for (const Named& out : outputs) {
    if (out.path.empty()) continue;
    for (const Named& k : kept)
      if (!k.path.empty() && SameFile(out.path, k.path))
        return std::string(out.what) + " " + out.path + " is " + k.what + " (" + k.path + "); it is not written over";
  }
  for (size_t i = 0; i < std::size(outputs); ++i)
    for (size_t j = i + 1; j < std::size(outputs); ++j)
      if (!outputs[i].path.empty() && !outputs[j].path.empty() && SameFile(outputs[i].path, outputs[j].path))
        return std::string(outputs[i].what) + " and " + outputs[j].what + " name the same file " + outputs[i].path;
  for (const Named& out : outputs) kept.push_back(out);
  for (const std::string& shot : shots)
    for (const Named& k : kept)
      if (!k.path.empty() && SameFile(shot, k.path))
        return "the script's screenshot " + shot + " is " + k.what + " (" + k.path + "); it is not written over";
  return {};
}

}  // namespace

std::unique_ptr<Presenter> MakeNullPresenter() { return std::make_unique<NullPresenter>(); }

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "furrow: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%s\n", hooks.version.c_str());
    return 0;
  }
  return RunApp(*options, hooks);
}

int RunApp(const AppOptions& options, const AppHooks& hooks) {
  log::SetQuiet(options.quiet);
  if (!options.galleryDir.empty()) return RunGallery(options, hooks);
  std::string problem;
  const std::string data_folder = UserDataFolder(&problem);
  if (data_folder.empty()) {
    log::Error(problem + "; no log file is kept" + (options.storePath.empty() ? " and nothing is saved" : ""));
  } else if (!log::Open(data_folder + "/furrow.log", &problem)) {
    log::Error("the log file " + problem + "; the log goes to stderr only");
  }

  std::string store_path = options.storePath;
  if (store_path.empty() && !data_folder.empty()) store_path = data_folder + "/settings.db";
  if (const std::string clash = OutputClash(options, store_path); !clash.empty()) {
    log::Error(clash);
    log::Close();
    return 2;
  }
  // The settings store outlives the world: components may still read it while they go.
  // A second copy of the game must not overwrite the first one's progress: it says so and stops.
  StoreOpenOptions store_options;
  store_options.refuse_foreign_file = !options.storePath.empty();
  OpenedStore opened = SettingsStore::Open(store_path, store_options);
  if (opened.outcome == StoreOpenOutcome::kAlreadyRunning) {
    log::Error("furrow is already running: close the other copy first (" + opened.message + ")");
    log::Close();
    return 4;
  }
  if (opened.outcome == StoreOpenOutcome::kRefused) {
    log::Close();  // the store said why
    return 2;
  }
  SettingsStore& store = opened.store;

  // The presenter (and the services it owns) outlives the world, like the store: objects kept
  // across scenes are torn down with the world and may still reach a service while they go.
  std::unique_ptr<Presenter> presenter =
      hooks.make_presenter ? hooks.make_presenter(options.headless) : MakeNullPresenter();
  PresenterOptions po;
  po.headless = options.headless;
  po.width = options.width;
  po.height = options.height;
  po.fullscreen = options.fullscreen;
  po.keepWindow = options.sizeGiven && !options.fullscreen;
  po.soundFile = options.soundPath;
  // A window comes back as the player left it; a headless screen is always the given size.
  if (!options.headless) ApplyRememberedWindow(store, options, po);
  std::string error;
  if (!presenter->Open(po, error)) {
    log::Error("cannot open the game window: " + error);
    log::Close();
    return 1;
  }

  int exit_code = 0;
  {
    World world;
    world.SetService<SettingsStore>(&store);
    // Physics belongs to this world: it is detached (below) before the world goes.
    auto physics = std::make_unique<PhysicsWorld>(world);
    world.random().Seed(options.seed);
    const std::string assets = options.assetFolder.empty() ? hooks.default_asset_folder : options.assetFolder;
    log::Info("assets: " + assets);
    if (!world.scenes().SetAssetFolder(assets, &error)) exit_code = 1;  // already logged

    presenter->Attach(world);
    if (Display* display = world.Service<Display>()) LoadDisplaySettings(store, *display);
    if (hooks.prepare_world) hooks.prepare_world(world);

    AutomationScript script;
    bool has_script = false;
    if (exit_code == 0 && !options.scriptPath.empty()) {
      if (!script.LoadFile(options.scriptPath, error)) {
        log::Error(error);
        exit_code = 2;
      } else if (const std::string clash = OutputClash(options, store_path, script.ScreenshotFiles()); !clash.empty()) {
        log::Error(clash);
        exit_code = 2;
      }
      has_script = exit_code == 0;
    }
    DumpWriter dump;
    if (exit_code == 0 && !options.dumpPath.empty() && !dump.Open(options.dumpPath, options.dumpEvery >= 0, error)) {
      log::Error(error);
      exit_code = 2;
    }
    std::optional<Autoplay> autoplay;
    if (exit_code == 0 && !options.autoplay.empty()) {
      if (hooks.find_autoplay) autoplay = hooks.find_autoplay(options.autoplay, error);
      else error = "this program plays nothing by itself";
      if (!autoplay) {
        log::Error("--autoplay " + options.autoplay + ": " + error);
        exit_code = 2;
      }
    }
    std::string first_scene = options.scene.empty() ? world.scenes().SceneName(0) : options.scene;
    if (autoplay && options.scene.empty() && !autoplay->scene.empty()) first_scene = autoplay->scene;
    if (exit_code == 0 && !world.scenes().LoadNow(first_scene, &error)) exit_code = 1;
    if (exit_code == 0 && autoplay && autoplay->start) autoplay->start(world);

    if (exit_code == 0) {
      using Clock = std::chrono::steady_clock;
      auto last = Clock::now();
      double run_time = 0;
      double next_dump = options.dumpEvery >= 0 ? 0 : -1;
      long frames = 0;
      FramePacer pacer;
      while (true) {
        if (options.frames >= 0 && frames >= options.frames) break;
        if (options.seconds >= 0 && run_time >= options.seconds - 1e-9) break;
        if (!presenter->PumpEvents(world)) break;
        if (has_script) {
          script.Apply(world, run_time);
          if (script.quitRequested()) break;
        }
        // The player's frame cap holds a window's frames back (a headless run goes flat out).
        if (!options.headless)
          if (const Display* display = world.Service<Display>())
            std::this_thread::sleep_for(pacer.WaitBefore(Clock::now(), display->frameCap()));
        float dt = options.frameTime;
        // A window runs on the wall clock unless a frame time was asked for (a recording, or
        // screenshots at set moments of a long run).
        if (!options.headless && !options.frameTimeGiven) {
          auto now = Clock::now();
          dt = std::chrono::duration<float>(now - last).count();
          last = now;
        }
        world.RunFrame(dt);
        presenter->Present(world);
        if (has_script)
          for (const std::string& shot : script.TakeScreenshotRequests())
            if (!presenter->SaveScreenshot(shot, error)) log::Error("screenshot " + shot + ": " + error);
        run_time += world.clock().unscaledDeltaTime;
        ++frames;
        if (world.Lasting<QuitRequest>().requested) break;  // the player chose to quit
        if (next_dump >= 0 && run_time >= next_dump - 1e-9) {
          dump.Write(world);
          next_dump += options.dumpEvery > 0 ? options.dumpEvery : options.frameTime;
        }
        // A headless automatic player ends the run when it is through; in a window the
        // player watching closes it.
        if (autoplay && autoplay->state && options.headless) {
          const AutoplayState state = autoplay->state(world);
          if (state == AutoplayState::GaveUp) exit_code = 5;
          if (state != AutoplayState::Playing) break;
        }
      }
      if (options.dumpEvery < 0) dump.Write(world);
      if (!dump.Close(error)) {
        log::Error("state dump: " + error);
        exit_code = 3;
      }
      if (!options.screenshotPath.empty() && !presenter->SaveScreenshot(options.screenshotPath, error)) {
        log::Error("screenshot: " + error);
        exit_code = 3;
      }
    }
    world.DestroyAllExceptPersistent();
    world.tasks().Clear();
    physics.reset();
    // The world goes out of scope here, before the services it used.
  }
  RememberWindow(store, presenter->Placement());
  presenter->Close();
  log::Close();
  return exit_code;
}

}  // namespace furrow
