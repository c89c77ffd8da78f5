#include "platform/app/window_memory.h"

#include <algorithm>

#include "platform/app/command_line.h"
#include "platform/store/settings_store.h"

namespace furrow {

namespace {

// A kept size outside this is a broken value, not a window anyone left behind.
constexpr int kMinSide = 320;
constexpr int kMaxSide = 16384;

}  // namespace

void ApplyRememberedWindow(const SettingsStore& store, const AppOptions& options, PresenterOptions& window) {
  using namespace window_keys;
  if (!options.sizeGiven && store.HasKey(kWidth) && store.HasKey(kHeight)) {
    const int w = store.GetInt(kWidth), h = store.GetInt(kHeight);
    if (w >= kMinSide && w <= kMaxSide && h >= kMinSide && h <= kMaxSide) {
      window.width = w;
      window.height = h;
    }
  }
  if (store.HasKey(kX) && store.HasKey(kY)) {
    window.positioned = true;
    window.x = store.GetInt(kX);
    window.y = store.GetInt(kY);
  }
  // A window the player left as a window stays one when the menu asks for full screen.
  if (!options.fullscreen && store.HasKey(kFullScreen)) {
    window.fullscreen = store.GetInt(kFullScreen) != 0;
    if (!window.fullscreen) window.keepWindow = true;
  }
}

void RememberWindow(SettingsStore& store, const WindowPlacement& placement) {
  if (!placement.known) return;
  using namespace window_keys;
  SettingsBatch batch(store);
  if (placement.positioned) {
    store.SetInt(kX, placement.x);
    store.SetInt(kY, placement.y);
  }
  store.SetInt(kWidth, std::clamp(placement.width, kMinSide, kMaxSide));
  store.SetInt(kHeight, std::clamp(placement.height, kMinSide, kMaxSide));
  store.SetInt(kFullScreen, placement.fullscreen ? 1 : 0);
  batch.Commit();
}

}  // namespace furrow
