#pragma once
// How the game executable is put together: its asset folder and its presenters (the window,
// or the headless one). The app itself adds the settings store and physics to every world.
#include <string>

#include "platform/app/app.h"

namespace furrow {

AppHooks GameAppHooks(const std::string& asset_folder);

// Where the executable's assets are: beside an installed game (`<prefix>/bin/furrow` reads
// `<prefix>/share/furrow/assets`), else `build_folder`, the source tree it was built from.
std::string FindAssetFolder(const std::string& build_folder);

}  // namespace furrow
