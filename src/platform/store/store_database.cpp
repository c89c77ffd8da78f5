#include "platform/store/store_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/store/fault_vfs.h"

namespace furrow {
namespace {

// One row per key. STRICT with ANY keeps each value's type exactly as bound (a float stays a
// float, -0 included); NOT NULL turns away NaN, which SQLite binds as NULL; the checks leave
// 32-bit integers, floats and text. The checks are plain comparisons: an IN list would build a
// temporary table on every write.
std::string SchemaSql() {
  return R"sql(
    BEGIN IMMEDIATE;
    CREATE TABLE settings (
      key   TEXT NOT NULL PRIMARY KEY,
      value ANY  NOT NULL
            CHECK (typeof(value) <> 'blob')
            CHECK (typeof(value) <> 'integer' OR value BETWEEN -2147483648 AND 2147483647)
    ) STRICT, WITHOUT ROWID;
    PRAGMA application_id = )sql" +
         std::to_string(StoreDatabase::kApplicationId) +
         ";\n    PRAGMA user_version = " + std::to_string(StoreDatabase::kSchemaVersion) +
         ";\n    COMMIT;";
}

constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    if (detail && text != detail) text += std::string(": ") + detail;
  }
  return text + " (code " + std::to_string(rc) + ")";
}

// SQLite accepts any file at open and only fails at the first statement, and a hot journal
// beside a file that is not a database at all would be discarded by it. Files that cannot be
// databases are therefore recognised before SQLite sees them.
StoreDatabase::Verdict CheckHeader(const std::string& path, std::string& reason) {
  using Verdict = StoreDatabase::Verdict;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Verdict::kUsable;  // SQLite creates it
    reason = std::string("cannot read it: ") + std::strerror(errno);
    return Verdict::kUnreachable;
  }
  struct stat st;
  char header[16] = {};
  ssize_t got = -1;
  if (::fstat(fd, &st) == 0) got = ::pread(fd, header, sizeof header, 0);
  int err = errno;
  ::close(fd);
  if (got < 0) {
    reason = std::string("cannot read it: ") + std::strerror(err);
    return Verdict::kUnreachable;
  }
  if (st.st_size == 0) return Verdict::kUsable;  // an empty file is an empty database
  // The smallest SQLite page is 512 bytes, and every database starts with this text.
  if (st.st_size < 512 || std::memcmp(header, "SQLite format 3", 16) != 0) {
    reason = "not an SQLite database: " + std::to_string(st.st_size) + " bytes, no SQLite header";
    return Verdict::kNotOurs;
  }
  return Verdict::kUsable;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      out = sqlite3_column_int64(stmt, 0);
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      out = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Runs a prepared statement that returns no rows and makes it ready to run again.
int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the file says about itself. Only reads, so that a file that turns out not to be ours is
// moved aside with its bytes as they were.
struct Identity {
  bool fresh = false;    // an empty database: the store is created in it
  std::string not_ours;  // why the file is not a sound store of ours; empty when it is one
};

int Identify(sqlite3* db, Identity& id) {
  std::string check;
  int rc = QueryText(db, "PRAGMA quick_check(1)", check);
  if (rc != SQLITE_OK) return rc;
  if (check != "ok") {
    id.not_ours = "damaged: " + check;
    return SQLITE_OK;
  }
  std::int64_t app_id = 0, version = 0, objects = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return rc;
  }
  id.fresh = app_id == 0 && version == 0 && objects == 0;
  if (id.fresh) return SQLITE_OK;
  if (app_id != StoreDatabase::kApplicationId) {
    id.not_ours = "another program's SQLite database (application id " + std::to_string(app_id) + ", " +
                  std::to_string(objects) + " schema objects)";
  } else if (version > StoreDatabase::kSchemaVersion) {
    id.not_ours = "written by a newer version of the game (schema version " + std::to_string(version) + ")";
  } else if (version != StoreDatabase::kSchemaVersion) {
    id.not_ours = "unknown schema version " + std::to_string(version);
  }
  return SQLITE_OK;
}

// Both are per connection and builds differ in their defaults. A rollback journal with full
// syncs leaves one file at rest and survives power loss at any moment of a save.
int SetDurability(sqlite3* db, std::string& problem) {
  std::string mode;
  int rc = QueryText(db, "PRAGMA journal_mode = DELETE", mode);
  if (rc != SQLITE_OK) return rc;
  if (mode != "delete") problem = "the journal mode stays \"" + mode + "\"";
  return sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
}

int CreateSchema(sqlite3* db) {
  int rc = sqlite3_exec(db, SchemaSql().c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

bool StoreDatabase::IsForeignFile(const std::string& path, std::string& reason) {
  // The header check refuses exactly the files that cannot be databases.
  return CheckHeader(path, reason) == Verdict::kNotOurs;
}

StoreDatabase::Opening StoreDatabase::Open(const std::string& path, const Settings& settings) {
  Opening out;
  if (Verdict header = CheckHeader(path, out.reason); header != Verdict::kUsable) {
    out.verdict = header;
    return out;
  }
  std::unique_ptr<StoreDatabase> self(new StoreDatabase());
  auto fail = [&](const char* step, int rc) {
    out.verdict = IsCorruption(rc) ? Verdict::kNotOurs : Verdict::kUnreachable;
    out.reason = std::string(step) + ": " + Describe(self->db_, rc);
    return std::move(out);
  };

  int rc = self->Connect(path, settings);
  if (rc != SQLITE_OK) return fail("opening", rc);
  Identity id;
  if ((rc = Identify(self->db_, id)) != SQLITE_OK) return fail("checking the file", rc);
  if (!id.not_ours.empty()) {
    out.verdict = Verdict::kNotOurs;
    out.reason = id.not_ours;
    return out;
  }
  std::string problem;
  if ((rc = SetDurability(self->db_, problem)) != SQLITE_OK) return fail("setting durability", rc);
  if (!problem.empty()) {
    out.reason = problem;
    return out;
  }
  out.read_only = sqlite3_db_readonly(self->db_, "main") == 1;
  if (id.fresh && !out.read_only) {
    if ((rc = CreateSchema(self->db_)) != SQLITE_OK) return fail("creating the store", rc);
    out.created = true;
  }
  if (!id.fresh || out.created) {
    if ((rc = self->Prepare()) != SQLITE_OK) {
      // Our id and version, yet no table of the expected shape: a damaged file.
      if ((rc & 0xff) == SQLITE_ERROR) {
        out.verdict = Verdict::kNotOurs;
        out.reason = "damaged: " + Describe(self->db_, rc);
        return out;
      }
      return fail("preparing statements", rc);
    }
    int skipped = 0;
    if ((rc = self->LoadAll(out.values, skipped)) != SQLITE_OK) return fail("reading values", rc);
    if (skipped > 0) out.reason = std::to_string(skipped) + " stored values of an unknown type were ignored";
  }
  out.verdict = Verdict::kUsable;
  out.db = std::move(self);
  return out;
}

int StoreDatabase::Connect(const std::string& path, const Settings& settings) {
  const char* vfs_name = nullptr;
  if (settings.faults) {
    vfs_ = FaultVfs::Register(settings.faults);
    if (!vfs_) return SQLITE_CANTOPEN;
    vfs_name = vfs_->name();
  }
  const int flags = settings.read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_EXRESCODE, vfs_name);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_timeout(db_, settings.busy_timeout_ms);
  // Whatever file sits at the path may have come from anywhere: its schema gets no trust and
  // cannot be used to damage the file through SQL.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return SQLITE_OK;
}

StoreDatabase::~StoreDatabase() {
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, clear_, upsert_}) sqlite3_finalize(stmt);
  // The connection goes before the file layer it was opened on is unregistered.
  sqlite3_close_v2(db_);
  vfs_.reset();
}

int StoreDatabase::Prepare() {
  struct Wanted {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Wanted wanted[] = {
      {&upsert_, kUpsert},
      {&clear_, "DELETE FROM settings"},
      // Immediate: the write lock is taken up front, so a save never finds out half-way
      // through that it cannot write.
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const Wanted& w : wanted) {
    int rc = sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int StoreDatabase::LoadAll(StoreMirror& values, int& skipped) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    const char* key_text = reinterpret_cast<const char*>(sqlite3_column_blob(stmt, 0));
    std::string key(key_text ? key_text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        std::int64_t v = sqlite3_column_int64(stmt, 1);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
          ++skipped;
          break;
        }
        values.insert_or_assign(std::move(key), static_cast<std::int32_t>(v));
        break;
      }
      case SQLITE_FLOAT:
        values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1)));
        break;
      case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1));
        values.insert_or_assign(std::move(key), std::string(text ? text : "", size));
        break;
      }
      default:
        ++skipped;
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int StoreDatabase::Upsert(const std::string& key, const StoreValue& value) {
  // Keys are object names from the scene and values are whatever the game holds: both only
  // ever travel as bound parameters.
  sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int(upsert_, 2, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(upsert_, 2, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  int rc = Run(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc;
}

bool StoreDatabase::Apply(bool clear_all, const StoreWrites& writes, std::string& error) {
  int rc = Run(begin_);
  if (rc != SQLITE_OK) return Abandon("starting the transaction", rc, error);
  if (clear_all && (rc = Run(clear_)) != SQLITE_OK) return Abandon("clearing", rc, error);
  for (const auto& [key, value] : writes) {
    // Stop at the first failure: carrying on would leave keys of two saves side by side.
    if ((rc = Upsert(key, value)) != SQLITE_OK) return Abandon("writing a value", rc, error);
  }
  if ((rc = Run(commit_)) != SQLITE_OK) return Abandon("committing", rc, error);
  return true;
}

bool StoreDatabase::Abandon(const char* step, int rc, std::string& error) {
  error = std::string(step) + ": " + Describe(db_, rc);
  // Some errors end the transaction inside SQLite already; otherwise it is still open here.
  if (!sqlite3_get_autocommit(db_)) {
    int rollback_rc = Run(rollback_);
    if (rollback_rc != SQLITE_OK) {
      error += "; rolling back: " + Describe(db_, rollback_rc) + ", the journal restores it on next open";
    }
  }
  return false;
}

std::string StoreDatabase::Pragma(std::string_view name) {
  std::string sql = "PRAGMA " + std::string(name), value;
  return QueryText(db_, sql.c_str(), value) == SQLITE_OK ? value : std::string();
}

}  // namespace furrow
