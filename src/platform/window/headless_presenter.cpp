/*
 * Runs a presenter's frame steps without a window. Open checks the options and copies them into
 * one set of services, Attach hands that same set to the world, and Present does its after-frame
 * work with drawing turned off.
 */
#include "platform/scene/world.h"
#include "platform/window/presentation_services.h"
#include "platform/window/presenters.h"

namespace furrow {

namespace {

class HeadlessPresenter final : public Presenter {
 public:
  bool Open(const PresenterOptions& options, std::string& error) override {
    // The size is checked before anything is registered or set, so a refused 1280 × 0 leaves the
    // services as they were.
    if (options.width <= 0 || options.height <= 0) {
      error = "screen size must be positive";
      return false;
    }
    RegisterPresentationComponents();
    services_.display.SetScreenSize(options.width, options.height);
    services_.display.SetFullScreen(options.fullscreen);
    services_.display.keepWindow = options.keepWindow;
    services_.display.vSync = options.vsync;
    if (!options.soundFile.empty() && !services_.MixSoundInto(options.soundFile, error)) {
      error = "sound file " + error;
      return false;
    }
    return true;
  }
  void Attach(World& world) override { services_.Attach(world); }
  bool PumpEvents(World&) override { return true; }
  // Nothing is drawn: only what game code can observe (isVisible, the sounds' state) is kept.
  void Present(World& world) override {
    services_.AfterFrame(world, false);
    // Comes after AfterFrame, which may just have put the share notice on the overlay, so that
    // text is not carried into the next frame.
    services_.overlay.Clear();
  }
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "a headless run draws nothing (run with the window presenter and SDL_VIDEODRIVER=offscreen)";
    return false;
  }
  void Close() override {}

 private:
  PresentationServices services_;
};

}  // namespace

std::unique_ptr<Presenter> CreateHeadlessPresenter() { return std::make_unique<HeadlessPresenter>(); }

}  // namespace furrow
