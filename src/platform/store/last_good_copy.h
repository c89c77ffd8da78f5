#pragma once
// A copy of the store as it was at the last clean start, for the day the store file itself is
// found damaged: the player then loses one session instead of everything.
#include <string>

namespace furrow {

// Copies the SQLite database at `from` over the one at `to` with SQLite's backup API: the
// destination changes in one transaction of its own, so a crash mid-copy leaves the old copy.
bool CopyStoreFile(const std::string& from, const std::string& to, std::string& error);

// Refreshes `copy` from the store at `path`. A copy that is itself unreadable is moved aside
// first, never overwritten in place.
bool RefreshLastGoodCopy(const std::string& path, const std::string& copy, std::string& error);

// Puts the last good copy in place of the (already moved aside) store file. False, with
// nothing written, when there is no sound copy with anything in it.
bool RestoreLastGoodCopy(const std::string& copy, const std::string& path, std::string& error);

}  // namespace furrow
