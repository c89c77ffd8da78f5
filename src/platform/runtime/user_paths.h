#pragma once
// The per-user data folder (XDG): where the settings store and the log file live; and the
// folder of the running executable (an installed game finds its assets from there).
#include <string>

namespace furrow {

// $XDG_DATA_HOME/furrow, else $HOME/.local/share/furrow; created when missing.
// Returns an empty string when there is no usable folder (the caller then keeps data in
// memory); `problem` then names the folder and the reason in one line.
std::string UserDataFolder(std::string* problem = nullptr);

// The folder holding the running executable (through any links), or empty when unknown.
std::string ExecutableFolder();

}  // namespace furrow
