#include "platform/store/last_good_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/store/fault_vfs.h"
#include "platform/store/move_aside.h"
#include "platform/store/store_database.h"
#include "platform/store/store_faults.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

std::string Describe(sqlite3* db, int rc) {
  return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
}

// A copy in the making and the journal SQLite keeps beside it. Both are ours alone: whatever a
// crash left of them is remade from the file they were being copied from.
void RemoveTemporary(const std::string& temp) {
  ::unlink(temp.c_str());
  ::unlink((temp + "-journal").c_str());
}

// Renames the finished copy over the target in one step, and makes the rename itself last.
bool PutInPlace(const std::string& temp, const std::string& target, StoreFaults* faults, std::string& error) {
  int err = 0;
  if (faults && faults->OnCall(StoreFaults::Op::kRename) != 0) err = EIO;
  else if (::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    error = "cannot rename " + temp + " to " + target + ": " + std::strerror(err);
    return false;
  }
  const fs::path folder = fs::path(target).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return true;
}

int Copy(const std::string& from, const std::string& to, std::string& error, StoreFaults* faults) {
  // Tests reach this copy's writes and syncs through the same shim as the store's own. The
  // connections below close before it goes.
  std::unique_ptr<FaultVfs> vfs;
  if (faults) {
    vfs = FaultVfs::Register(std::shared_ptr<StoreFaults>(faults, [](StoreFaults*) {}));
    if (!vfs) {
      error = "the fault layer cannot be registered";
      return SQLITE_CANTOPEN;
    }
  }
  const char* vfs_name = vfs ? vfs->name() : nullptr;
  Connection src, dst;
  int rc = sqlite3_open_v2(from.c_str(), &src.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, vfs_name);
  if (rc != SQLITE_OK) {
    error = "opening " + from + ": " + Describe(src.db, rc);
    return rc;
  }
  rc = sqlite3_open_v2(to.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                       vfs_name);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(dst.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    error = "opening " + to + ": " + Describe(dst.db, rc);
    return rc;
  }
  sqlite3_busy_timeout(src.db, 1000);
  sqlite3_busy_timeout(dst.db, 1000);
  sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
  if (!backup) {
    rc = sqlite3_extended_errcode(dst.db);
    error = "copying " + from + " to " + to + ": " + Describe(dst.db, rc);
    return rc;
  }
  rc = sqlite3_backup_step(backup, -1);
  int finish_rc = sqlite3_backup_finish(backup);
  if (rc == SQLITE_DONE) rc = finish_rc;
  if (rc != SQLITE_OK) {
    error = "copying " + from + " to " + to + ": " + Describe(dst.db, rc);
  }
  return rc;
}

// What a copy holds. Opened for writing, so that a journal left beside it by a copy cut short
// is played back (a read-only look cannot, and would call a sound copy unusable).
struct CopyState {
  bool present = false;
  StoreDatabase::Verdict verdict = StoreDatabase::Verdict::kUsable;
  std::size_t values = 0;
  std::string reason;
};

CopyState Inspect(const std::string& copy) {
  CopyState state;
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec)) return state;
  state.present = true;
  if (fs::file_size(copy, ec) == 0) return state;  // nothing in it; opening would make a store there
  StoreDatabase::Opening opening = StoreDatabase::Open(copy, StoreDatabase::Settings{});
  state.verdict = opening.verdict;
  state.values = opening.values.size();
  state.reason = opening.reason;
  return state;
}

}  // namespace

std::string LastGoodCopyOf(const std::string& store_path) { return store_path + ".last-good"; }

std::string CopyInTheMaking(const std::string& target) { return target + ".new"; }

bool CopyStoreFile(const std::string& from, const std::string& to, std::string& error, StoreFaults* faults) {
  return Copy(from, to, error, faults) == SQLITE_OK;
}

bool RefreshLastGoodCopy(const std::string& path, const std::string& copy, std::string& error, StoreFaults* faults) {
  const std::string temp = CopyInTheMaking(copy);
  RemoveTemporary(temp);
  if (!CopyStoreFile(path, temp, error, faults)) {
    RemoveTemporary(temp);
    return false;
  }
  const CopyState fresh = Inspect(temp);
  const CopyState kept = Inspect(copy);
  const bool kept_usable = kept.present && kept.verdict == StoreDatabase::Verdict::kUsable;
  if (kept_usable && kept.values > 0 && fresh.values == 0) {
    // An empty store (a start that found nothing) must not wipe the copy that could bring the
    // player's progress back.
    RemoveTemporary(temp);
    return true;
  }
  if (kept.present && kept.verdict == StoreDatabase::Verdict::kNotOurs) {
    MoveAsideResult moved = MoveAside(copy, MoveAsideStamp(), faults);
    if (!moved.moved) {
      error = "the last good copy is unreadable (" + kept.reason + ") and cannot be moved aside: " + moved.error;
      RemoveTemporary(temp);
      return false;
    }
  }
  if (!PutInPlace(temp, copy, faults, error)) {
    RemoveTemporary(temp);
    return false;
  }
  return true;
}

long LastGoodCopyValues(const std::string& copy, std::string& error) {
  const CopyState state = Inspect(copy);
  if (state.present && state.verdict != StoreDatabase::Verdict::kUsable) {
    error = "the last good copy " + copy + " is unusable (" + state.reason + ")";
    return -1;
  }
  return static_cast<long>(state.values);
}

bool RestoreLastGoodCopy(const std::string& copy, const std::string& path, std::string& error, StoreFaults* faults) {
  const long values = LastGoodCopyValues(copy, error);
  if (values <= 0) return false;
  // Never copied into the store's own name: a crash mid-copy would leave a store that opens
  // empty, and the next clean start would refresh the copy from it.
  const std::string temp = CopyInTheMaking(path);
  RemoveTemporary(temp);
  if (!CopyStoreFile(copy, temp, error, faults) || !PutInPlace(temp, path, faults, error)) {
    RemoveTemporary(temp);
    return false;
  }
  return true;
}

}  // namespace furrow
