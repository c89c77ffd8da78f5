#pragma once
// How the game executable is put together: which components exist and which services the
// world gets (physics, settings store, presentation).
#include <string>

#include "platform/app/app.h"

namespace furrow {

// Registers every component type of the platform and of the game (once per process).
void RegisterAllComponents();

AppHooks GameAppHooks(const std::string& asset_folder);

}  // namespace furrow
