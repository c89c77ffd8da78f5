/*
 * Supplies what the application needs from the game at start: a set of hooks and the folder
 * holding the assets. Building the hooks only stores the functions; the presenter and the world
 * setup run when the hooks are called.
 */
#include "game_setup.h"

#include <filesystem>
#include <system_error>

#include "autopilot/autoplay.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/pad_settings.h"
#include "platform/runtime/user_paths.h"
#include "platform/window/presenters.h"

namespace furrow {

AppHooks GameAppHooks(const std::string& asset_folder) {
  AppHooks hooks;
  hooks.default_asset_folder = asset_folder;
  hooks.make_presenter = [](bool headless) { return headless ? CreateHeadlessPresenter() : CreateWindowPresenter(); };
  hooks.find_autoplay = FindAutoplay;
  hooks.prepare_world = [](World& world) { ApplyStoredControls(world.input(), world.Service<SettingsStore>()); };
  return hooks;
}

// An executable in /opt/bin looks for /opt/share/furrow/assets, and that folder counts only if it
// contains "scenes". Otherwise the build folder is returned unchecked.
std::string FindAssetFolder(const std::string& build_folder) {
  const std::string exe = ExecutableFolder();
  if (!exe.empty()) {
    const std::filesystem::path installed = std::filesystem::path(exe) / ".." / "share" / "furrow" / "assets";
    // With an error code, a missing or unreadable folder gives false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(installed / "scenes", ec))
      return std::filesystem::weakly_canonical(installed, ec).string();
  }
  return build_folder;
}

}  // namespace furrow
