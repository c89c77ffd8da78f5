#pragma once
// A copy of the store as it was at the last clean start, for the day the store file itself is
// found damaged or missing: the player then loses one session instead of everything.
//
// The copy is never written in place. Refreshing it and restoring from it both copy into a
// temporary file beside the target and rename that over it, so a crash at any moment leaves the
// old copy (or the old, absent store) whole; and a copy holding values is never replaced by a
// store holding none.
#include <string>

namespace furrow {

class StoreFaults;

// "<store>.last-good", beside the store.
std::string LastGoodCopyOf(const std::string& store_path);
// Where a copy onto `target` is made before it is renamed over it: "<target>.new".
std::string CopyInTheMaking(const std::string& target);

// Copies the SQLite database at `from` over the one at `to` with SQLite's backup API: the
// destination changes in one transaction of its own, so a crash mid-copy leaves the old file.
// `faults` (tests) reach the copy's file access too.
bool CopyStoreFile(const std::string& from, const std::string& to, std::string& error,
                   StoreFaults* faults = nullptr);

// Refreshes `copy` from the store at `path`. A copy that is itself unreadable is moved aside
// first, never overwritten; a copy with values stays when the store has none.
bool RefreshLastGoodCopy(const std::string& path, const std::string& copy, std::string& error,
                         StoreFaults* faults = nullptr);

// The values in a sound last good copy, or 0 when there is none or it holds nothing; -1 with
// `error` set when it is there but unusable. A journal left by a refresh cut short in the
// middle is played back first, as the next write would.
long LastGoodCopyValues(const std::string& copy, std::string& error);

// Puts the last good copy in place of the store file (which is missing, empty or already moved
// aside). False, with nothing changed at `path`, when there is no sound copy with anything in
// it.
bool RestoreLastGoodCopy(const std::string& copy, const std::string& path, std::string& error,
                         StoreFaults* faults = nullptr);

}  // namespace furrow
