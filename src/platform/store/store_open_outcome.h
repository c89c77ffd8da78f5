#pragma once
// What opening the settings store found at its path, so that the app can tell the player.
#include <string_view>

namespace furrow {

enum class StoreOpenOutcome {
  kOpenedExisting,  // the saved store, checked and loaded
  kCreatedNew,      // no store yet (or an empty file): a new one was made
  kMovedAside,      // the file was unreadable or not ours: it was moved to a dated name and the
                    // store starts empty, or from the last good copy when there is one
  kAlreadyRunning,  // another running copy of the game holds the store: nothing here is saved
  kUnavailable,     // the file cannot be used now (a directory, missing folder, read-only, busy,
                    // I/O error, disk full): values live in memory only, the file is left as is
};

std::string_view ToString(StoreOpenOutcome outcome);

}  // namespace furrow
