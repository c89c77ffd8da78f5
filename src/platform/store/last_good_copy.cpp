#include "platform/store/last_good_copy.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/store/move_aside.h"
#include "platform/store/store_database.h"

namespace furrow {
namespace {

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

std::string Describe(sqlite3* db, int rc) {
  return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) + ")";
}

bool IsCorruption(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

int Copy(const std::string& from, const std::string& to, std::string& error) {
  Connection src, dst;
  int rc = sqlite3_open_v2(from.c_str(), &src.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) {
    error = "opening " + from + ": " + Describe(src.db, rc);
    return rc;
  }
  rc = sqlite3_open_v2(to.c_str(), &dst.db,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(dst.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr,
                      nullptr, nullptr);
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

}  // namespace

bool CopyStoreFile(const std::string& from, const std::string& to, std::string& error) {
  return Copy(from, to, error) == SQLITE_OK;
}

bool RefreshLastGoodCopy(const std::string& path, const std::string& copy, std::string& error) {
  int rc = Copy(path, copy, error);
  if (rc == SQLITE_OK) return true;
  if (!IsCorruption(rc)) return false;
  MoveAsideResult moved = MoveAside(copy, MoveAsideStamp());
  if (!moved.moved) {
    error += "; " + moved.error;
    return false;
  }
  return Copy(path, copy, error) == SQLITE_OK;
}

bool RestoreLastGoodCopy(const std::string& copy, const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(copy, ec)) return false;
  {
    StoreDatabase::Settings settings;
    settings.read_only = true;
    StoreDatabase::Opening check = StoreDatabase::Open(copy, settings);
    if (check.verdict != StoreDatabase::Verdict::kUsable) {
      error = "the last good copy " + copy + " is unusable too (" + check.reason + ")";
      return false;
    }
    if (check.values.empty()) return false;
  }
  return CopyStoreFile(copy, path, error);
}

}  // namespace furrow
