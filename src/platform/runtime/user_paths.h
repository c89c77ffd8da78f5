#pragma once
// The per-user data folder (XDG): where the settings store and the log file live.
#include <string>

namespace furrow {

// $XDG_DATA_HOME/furrow, else $HOME/.local/share/furrow; created when missing.
// Returns an empty string when there is no usable folder (the caller then keeps data in
// memory); `problem` then names the folder and the reason in one line.
std::string UserDataFolder(std::string* problem = nullptr);

}  // namespace furrow
