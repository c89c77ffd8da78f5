#pragma once
// The store's SQLite file: checking that a file at the path is a sound store of ours, creating
// one, reading every value, and writing a set of changes as one transaction.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace furrow {

class FaultVfs;
class StoreFaults;

class StoreDatabase {
 public:
  // "FRRW" in the file header, so that a file is recognised as ours before anything is read.
  static constexpr std::int32_t kApplicationId = 0x46525257;
  static constexpr std::int32_t kSchemaVersion = 1;

  enum class Verdict {
    kUsable,       // a sound store of ours (or an empty file, now one)
    kNotOurs,      // corrupt, truncated, another program's, or a newer schema: move it aside
    kUnreachable,  // busy, locked, read-only, I/O error, disk full...: leave it alone
  };

  struct Settings {
    int busy_timeout_ms = 1000;
    bool read_only = false;
    std::shared_ptr<StoreFaults> faults;
  };

  struct Opening {
    Verdict verdict = Verdict::kUnreachable;
    std::string reason;  // why the file was not usable
    std::unique_ptr<StoreDatabase> db;
    StoreMirror values;
    bool created = false;    // the schema was created just now
    bool read_only = false;  // SQLite could only open the file for reading
  };

  static Opening Open(const std::string& path, const Settings& settings);

  // True for a file with something in it that is no SQLite database at all (text, a picture,
  // a script), with the reason; false for a database of any kind, an empty file or none.
  static bool IsForeignFile(const std::string& path, std::string& reason);

  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // One transaction: optionally clear everything, then upsert every write. Either all of it is
  // on disk when this returns true, or none of it is and `error` says why.
  bool Apply(bool clear_all, const StoreWrites& writes, std::string& error);

  // The value of a pragma on this connection, e.g. "journal_mode"; empty on error. For checks of
  // the connection's set-up: the name is pasted into SQL, so it is always a literal of ours.
  std::string Pragma(std::string_view name);

 private:
  StoreDatabase() = default;
  int Connect(const std::string& path, const Settings& settings);
  int Prepare();
  int LoadAll(StoreMirror& values, int& skipped);
  int Upsert(const std::string& key, const StoreValue& value);
  bool Abandon(const char* step, int rc, std::string& error);

  std::unique_ptr<FaultVfs> vfs_;  // outlives the connection: see the destructor
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace furrow
