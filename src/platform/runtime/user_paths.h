#pragma once
// The per-user data folder (XDG): where the settings store and the log file live.
#include <string>

namespace furrow {

// $XDG_DATA_HOME/furrow, else $HOME/.local/share/furrow; created when missing.
// Returns an empty string when no folder can be made (the caller then keeps data in memory).
std::string UserDataFolder();

}  // namespace furrow
