// Whatever is found at the store's path when the game starts, the game starts, says what it
// found in one line, and loses nothing: an unreadable file is moved aside with its bytes intact,
// and a file that is merely busy, locked, read-only or on a failing disk is left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/store/child_process.h"
#include "platform/store/outcome_printer.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_faults.h"
#include "platform/store/store_files.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace fs = std::filesystem;
using Outcome = StoreOpenOutcome;
using Op = StoreFaults::Op;

// The mt19937 engine gives the same sequence for a seed on each platform, so a case sees the same
// bytes on each run. Separate seeds keep two damaged files distinguishable, so mixing them up
// would show.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// A saved game spread over many pages of the file.
void MakeStore(const std::string& path) {
  // The store closes when this function returns, so a case can damage the file, or let another
  // process open it, straight afterwards.
  OpenedStore opened = SettingsStore::Open(path);
  // One batch makes the 303 writes a single commit instead of one per key. It is declared after
  // the store it refers to, so it is destroyed first.
  SettingsBatch batch(opened.store);
  opened.store.SetInt("SaveGame", 1);
  opened.store.SetInt("MyMoney", 4321);
  opened.store.SetString("CurrentVehicle", "Tractor");
  for (int i = 0; i < 300; ++i) opened.store.SetFloat("Pos_XObject" + std::to_string(i), 0.5f * i);
  ASSERT_TRUE(batch.Commit());
}

// Checks one value of each type plus the last key of the loop, since damage further into the file
// could spare the early ones. The float compares exactly: 0.5 * 299 = 149.5 has an exact binary
// form.
bool HoldsTheSavedGame(const SettingsStore& store) {
  return store.GetInt("SaveGame") == 1 && store.GetInt("MyMoney") == 4321 &&
         store.GetString("CurrentVehicle") == "Tractor" && store.GetFloat("Pos_XObject299") == 149.5f;
}

// Goes straight to SQLite, past the store's own lock and checks. sqlite3_open creates a file that
// does not exist, which lets a case build a foreign database from nothing.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Replaces bytes in place and keeps the file's length, so the damage is to content only. A range
// past the end fails the assertion and leaves the file as it was.
void Overwrite(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::string content = ReadBytes(path);
  ASSERT_LE(offset + bytes.size(), content.size());
  content.replace(offset, bytes.size(), bytes);
  WriteBytes(path, content);
}

// A second process that keeps the store (or the file under it) until the test ends.
using Holder = std::unique_ptr<ChildProcess>;

// Returns only after the child has reported that `take` succeeded, so the caller cannot race it
// for the lock. Destroying the returned holder kills the child and waits for it, which frees its
// locks.
Holder HoldInChild(const std::function<bool()>& take) {
  auto child = std::make_unique<ChildProcess>([take](int fd) {
    // Exiting without a report closes the pipe, so the parent's Read returns false and the test
    // fails instead of waiting forever.
    if (!take()) return 1;
    ChildProcess::Report(fd, 'r');
    ChildProcess::SleepForever();
  });
  char ready = 0;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns a Holder.
  EXPECT_TRUE(child->Read(ready) && ready == 'r') << "the holding process did not start";
  return child;
}

// Another running copy holds the store under another name; the path names it through a link.
Holder HoldThroughALink(const std::string& path, bool hard) {
  const std::string real = (fs::path(path).parent_path() / "real.db").string();
  MakeStore(real);
  Holder holder = HoldInChild([real] {
    // Allocated and never deleted on purpose: a local would be destroyed when this lambda returns,
    // closing the store before the child goes to sleep.
    auto* opened = new OpenedStore(SettingsStore::Open(real));
    return opened->outcome == Outcome::kOpenedExisting;
  });
  // A symlink can be resolved to the real path, but a hard link is an equal second name, so
  // comparing paths cannot reveal that both name one file.
  if (hard) fs::create_hard_link(real, path);
  else fs::create_symlink(real, path);
  return holder;
}

// Rows are filled by position, so the field order matters. The last three fields have defaults,
// and most rows stop at next_start.
struct BadFileCase {
  const char* name;
  std::function<Holder(const std::string& path)> lay_out;
  Outcome outcome;
  Outcome next_start;  // once the cause is gone (the holder ended, the disk works again)
  // Applied after lay_out and to the first open only; null leaves the disk working normally.
  std::function<void(StoreFaults&)> faults = nullptr;
  bool shows_saved_game = false;  // the values can still be read this session
  const char* file = "settings.db";
};

// After kMovedAside the next start is kOpenedExisting because the first session has already put a
// new store at the path and written a value to it.
const BadFileCase kCases[] = {
    {"RandomBytes",
     [](const std::string& path) {
       WriteBytes(path, RandomBytes(8192, 1));
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"Text",
     [](const std::string& path) {
       // These 33 bytes are shorter than SQLite's 100-byte database header.
       WriteBytes(path, "ControlMode=Buttons\nMyMoney=2000\n");
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"RandomBytesWithAJournal",
     [](const std::string& path) {
       WriteBytes(path, RandomBytes(8192, 2));
       // SQLite looks for a rollback journal under this name. Left behind, it would sit beside the
       // new store, so it has to move together with its file.
       WriteBytes(path + "-journal", RandomBytes(4096, 3));
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"EmptyFile",
     [](const std::string& path) {
       // SQLite treats a zero-length file as an empty database, and there are no bytes to
       // preserve, so the store is created in place.
       WriteBytes(path, "");
       return Holder();
     },
     Outcome::kCreatedNew, Outcome::kOpenedExisting},
    {"TruncatedStore",
     [](const std::string& path) {
       MakeStore(path);
       // 6144 = 4096 + 2048: the first page stays whole and the second is cut in half, so the
       // header still looks right.
       fs::resize_file(path, 6144);
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"OverwrittenHeader",
     [](const std::string& path) {
       MakeStore(path);
       // The SQLite header is 100 bytes: 16 of identifying text, then these 84 of fields. A check
       // of the text alone would accept this file.
       Overwrite(path, 16, std::string(84, '\xff'));  // the text at the start survives
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"DamagedPage",
     [](const std::string& path) {
       MakeStore(path);
       Overwrite(path, 4096, RandomBytes(4096, 4));  // the root page of the values
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"AnotherProgramsDatabase",
     [](const std::string& path) {
       // Even a table of the same name does not make it ours.
       RunSql(path, "CREATE TABLE settings (key TEXT, value TEXT); INSERT INTO settings VALUES ('a', 'b');");
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"NewerSchemaVersion",
     [](const std::string& path) {
       MakeStore(path);
       // The rest of the file is a sound store, so only the version number can cause the refusal.
       RunSql(path, "PRAGMA user_version = 2");
       return Holder();
     },
     Outcome::kMovedAside, Outcome::kOpenedExisting},
    {"Directory",
     [](const std::string& path) {
       fs::create_directory(path);
       WriteBytes(path + "/inside.txt", "kept");
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kUnavailable},
    {"MissingFolder", [](const std::string&) { return Holder(); }, Outcome::kUnavailable,
     Outcome::kUnavailable, nullptr, false, "no-such-folder/settings.db"},
    {"LockFileCannotBeMade",
     [](const std::string& path) {
       MakeStore(path);
       // The lock file left by MakeStore has to go first, since a directory cannot be created over
       // an existing file.
       fs::remove(path + ".lock");
       fs::create_directory(path + ".lock");  // refuses the lock as a read-only folder would
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kUnavailable, nullptr, true},
    {"HeldByAnotherRunningCopy",
     [](const std::string& path) {
       MakeStore(path);
       return HoldInChild([path] {
         // Kept open until the process is killed.
         auto* opened = new OpenedStore(SettingsStore::Open(path));
         // Requiring this outcome proves the child really holds the store; any other result ends
         // it without a report.
         return opened->outcome == Outcome::kOpenedExisting;
       });
     },
     Outcome::kAlreadyRunning, Outcome::kOpenedExisting},
    {"HeldThroughASymlink", [](const std::string& path) { return HoldThroughALink(path, false); },
     Outcome::kAlreadyRunning, Outcome::kOpenedExisting},
    {"HeldThroughAHardLink", [](const std::string& path) { return HoldThroughALink(path, true); },
     Outcome::kAlreadyRunning, Outcome::kOpenedExisting},
    {"LockedByAnotherProgram",
     [](const std::string& path) {
       MakeStore(path);
       return HoldInChild([path] {
         sqlite3* db = nullptr;
         // This takes SQLite's own lock but not the store's lock file, hence kUnavailable rather
         // than kAlreadyRunning. An exclusive lock also keeps readers out, so no saved values
         // show.
         return sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
       });
     },
     Outcome::kUnavailable, Outcome::kOpenedExisting},
    {"ReadOnly",
     [](const std::string& path) {
       MakeStore(path);
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kOpenedExisting, [](StoreFaults& f) { f.SetReadOnly(true); }, true},
    {"ReadErrors",
     [](const std::string& path) {
       // The file is sound and the fault is in the options, so the next start, which opens without
       // them, finds the saved game again.
       MakeStore(path);
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kOpenedExisting, [](StoreFaults& f) { f.FailFromNth(Op::kRead, 1); }},
    {"LockNeverGranted",
     [](const std::string& path) {
       MakeStore(path);
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kOpenedExisting, [](StoreFaults& f) { f.FailFromNth(Op::kLock, 1); }},
    {"CannotOpen",
     [](const std::string& path) {
       MakeStore(path);
       return Holder();
     },
     Outcome::kUnavailable, Outcome::kOpenedExisting, [](StoreFaults& f) { f.FailFromNth(Op::kOpen, 1); }},
    {"DiskFullOnCreate", [](const std::string&) { return Holder(); }, Outcome::kUnavailable,
     Outcome::kCreatedNew, [](StoreFaults& f) { f.FillDiskAtWrite(1); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadFileCase; without it a failure would print the struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class StoreBadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(StoreBadFile, GetsItsOutcomeAndLosesNothing) {
  const BadFileCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File(c.file);
  Holder holder = c.lay_out(path);
  // Taken after the layout and before the open, so it is the state that must survive.
  const auto before = Snapshot(dir.path());

  StoreOpenOptions options;
  // No waiting: a locked file gives its outcome at once.
  options.busy_timeout_ms = 0;
  if (c.faults) {
    options.faults = std::make_shared<StoreFaults>();
    c.faults(*options.faults);
  }
  {
    // The inner scope closes the store before the second snapshot and the next open, which would
    // otherwise find it still held. The log is declared first so that it captures the whole
    // opening.
    LogCapture log;
    OpenedStore opened = SettingsStore::Open(path, options);
    SettingsStore& store = opened.store;
    ASSERT_EQ(opened.outcome, c.outcome) << opened.message;
    EXPECT_EQ(opened.message.find('\n'), std::string::npos);
    // Comparing the full text, not searching it, also catches a second line or a repeated message.
    EXPECT_TRUE(log.text() == opened.message + "\n" || log.text() == "error: " + opened.message + "\n")
        << log.text();
    EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;

    switch (c.outcome) {
      case Outcome::kMovedAside:
        EXPECT_NE(opened.message.find(opened.moved_to), std::string::npos) << opened.message;
        EXPECT_EQ(ReadBytes(opened.moved_to), before.at("settings.db"));
        if (before.contains("settings.db-journal")) {
          EXPECT_EQ(ReadBytes(opened.moved_to + "-journal"), before.at("settings.db-journal"));
        }
        // A file moved aside leaves a fresh store behind, which must pass the same checks as a
        // newly created one.
        [[fallthrough]];
      case Outcome::kCreatedNew:
      case Outcome::kOpenedExisting:
        EXPECT_EQ(store.KeyCount(), 0u);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.SetInt("Probe", 1));
        break;
      case Outcome::kRestoredLastGood:
        EXPECT_TRUE(store.IsPersistent());
        break;
      case Outcome::kAlreadyRunning:
      case Outcome::kRefused:
      case Outcome::kUnavailable:
        // An equality, so a row that expects no saved game also fails if the values do appear.
        EXPECT_EQ(HoldsTheSavedGame(store), c.shows_saved_game);
        EXPECT_FALSE(store.IsPersistent());
        // The session goes on in memory, and the file is not touched by it.
        EXPECT_FALSE(store.SetInt("Probe", 1));
        EXPECT_EQ(store.GetInt("Probe"), 1);
        break;
    }
  }

  // Nothing was deleted or changed, except a file moved aside (checked above) and an empty
  // file that became a store.
  const auto after = Snapshot(dir.path());
  // Walks only the files that were there before, so new ones, such as a lock file or a moved file,
  // are allowed.
  for (const auto& [name, bytes] : before) {
    const bool moved = c.outcome == Outcome::kMovedAside && (name == "settings.db" || name == "settings.db-journal");
    const bool filled = c.outcome == Outcome::kCreatedNew && name == "settings.db";
    if (moved || filled) continue;
    ASSERT_TRUE(after.contains(name)) << name << " is gone";
    EXPECT_EQ(after.at(name), bytes) << name << " was changed";
  }

  // Must come before the next open: it ends the child and reaps it, so its locks are gone by then.
  // It does nothing for rows without a child.
  holder.reset();
  OpenedStore next = SettingsStore::Open(path);
  EXPECT_EQ(next.outcome, c.next_start) << next.message;
  if (before.contains("settings.db") && c.outcome != Outcome::kMovedAside) {
    // An empty file had no saved game to keep, so it is excused.
    EXPECT_TRUE(HoldsTheSavedGame(next.store) || before.at("settings.db").empty());
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoreBadFile, testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });


// A store damaged during one session starts the next from the copy made when that session
// began; if the copy is damaged too, the game starts empty. Both damaged files are kept.
TEST(StoreLastGoodCopy, DamagedStoreStartsFromTheCopyOfTheLastCleanStart) {
  for (const bool copy_damaged : {false, true}) {
    SCOPED_TRACE(copy_damaged ? "damaged copy" : "sound copy");
    TempDir dir;
    const std::string path = dir.File("settings.db");
    const std::string copy = path + ".last-good";
    MakeStore(path);
    {
      OpenedStore opened = SettingsStore::Open(path);  // a clean start: the copy is made
      ASSERT_EQ(opened.outcome, Outcome::kOpenedExisting) << opened.message;
      // Written after the copy was made, so the two differ: 5000 in the store, 4321 in the copy.
      // Reading 4321 later proves where the values came from.
      ASSERT_TRUE(opened.store.SetInt("MyMoney", 5000));
    }
    Overwrite(path, 4096, RandomBytes(4096, 5));
    if (copy_damaged) Overwrite(copy, 4096, RandomBytes(4096, 6));
    const std::string damaged = ReadBytes(path);
    const std::string damaged_copy = ReadBytes(copy);

    OpenedStore opened = SettingsStore::Open(path);
    // The outcome is kMovedAside whether or not the copy could be used; restored_last_good tells
    // the two apart.
    ASSERT_EQ(opened.outcome, Outcome::kMovedAside) << opened.message;
    EXPECT_EQ(ReadBytes(opened.moved_to), damaged);
    EXPECT_EQ(opened.restored_last_good, !copy_damaged) << opened.message;
    EXPECT_EQ(HoldsTheSavedGame(opened.store), !copy_damaged);  // as the session began
    // 303 = 3 named values + 300 positions. Counted before the probe below adds another key.
    EXPECT_EQ(opened.store.KeyCount(), copy_damaged ? 0u : 303u);
    EXPECT_TRUE(opened.store.SetInt("Probe", 1));
    if (copy_damaged) {
      // Read after the probe was written, so neither the opening nor a save may have replaced the
      // damaged copy.
      EXPECT_EQ(ReadBytes(copy), damaged_copy);
    }
  }
}

}  // namespace
}  // namespace furrow::test
