#include "game_setup.h"

#include "autopilot/autoplay.h"
#include "platform/window/presenters.h"

namespace furrow {

AppHooks GameAppHooks(const std::string& asset_folder) {
  AppHooks hooks;
  hooks.default_asset_folder = asset_folder;
  hooks.make_presenter = [](bool headless) { return headless ? CreateHeadlessPresenter() : CreateWindowPresenter(); };
  hooks.find_autoplay = FindAutoplay;
  return hooks;
}

}  // namespace furrow
