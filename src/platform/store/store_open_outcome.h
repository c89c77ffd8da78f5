#pragma once
// What opening the settings store found at its path, so that the app can tell the player.
#include <string_view>

namespace furrow {

enum class StoreOpenOutcome {
  kOpenedExisting,  // the saved store, checked and loaded
  kCreatedNew,      // no store yet (or an empty file): a new one was made
  kMovedAside,      // the file was unreadable or not ours: it was moved to a dated name and the
                    // store starts empty, or from the last good copy when there is one
  kRestoredLastGood,  // no store file (or an empty one), but a last good copy: the store starts
                      // from the copy
  kAlreadyRunning,  // another running copy of the game holds the store: nothing here is saved
  kRefused,         // a store path named by the player holds a file that is no database at all
                    // (a script given by mistake): it is left as it is and nothing is opened
  kUnavailable,     // the file cannot be used now (a directory, missing folder, read-only, busy,
                    // I/O error, disk full): values live in memory only, the file is left as is
};

std::string_view ToString(StoreOpenOutcome outcome);

}  // namespace furrow
