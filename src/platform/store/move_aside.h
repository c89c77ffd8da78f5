#pragma once
// Moves an unreadable store file out of the way under a dated name, together with the journal,
// WAL and shared-memory files SQLite may keep beside it. Nothing is deleted or overwritten: a
// player or a developer can still recover the old file by hand.
#include <string>

namespace furrow {

struct MoveAsideResult {
  bool moved = false;
  std::string to;     // the new name of the store file
  std::string error;  // why it could not be moved (then nothing was left half-moved)
};

class StoreFaults;

// `stamp` is the date part of the new name, e.g. "20250314-182501". `faults` (tests) may fail
// or interrupt each rename.
MoveAsideResult MoveAside(const std::string& path, const std::string& stamp, StoreFaults* faults = nullptr);

// The local time now as used in moved-aside names.
std::string MoveAsideStamp();

}  // namespace furrow
