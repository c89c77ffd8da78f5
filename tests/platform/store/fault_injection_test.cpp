// A save that meets a failing disk: every write, sync, delete, read or lock of a save fails in
// turn. Whatever happens, a save reported as failed leaves the previous save in memory and on
// disk, a save reported as done is on disk, and the store keeps working once the disk does.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/store/disk_view.h"
#include "platform/store/outcome_printer.h"
#include "platform/store/generations.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_faults.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Op = StoreFaults::Op;

struct FaultCase {
  const char* name;
  Op op;                      // the call that fails, at every position of a save in turn
  bool disk_full = false;     // from that write on, every write finds the disk full
  bool rollback_fails = false;  // the rollback's own truncate fails as well
};

const FaultCase kCases[] = {
    {"WriteError", Op::kWrite},
    {"DiskFull", Op::kWrite, true},
    {"WriteErrorAndRollbackCannotTruncate", Op::kWrite, false, true},
    {"SyncError", Op::kSync},
    {"JournalDeleteError", Op::kDelete},
    {"ReadError", Op::kRead},
    {"LockBusyForAMoment", Op::kLock},  // waited out: the save goes through
};

void Arm(StoreFaults& faults, const FaultCase& c, int nth) {
  faults.Clear();
  if (c.disk_full) {
    faults.FillDiskAtWrite(nth);
  } else {
    faults.FailNth(c.op, nth);
  }
  if (c.rollback_fails) faults.FailFromNth(Op::kTruncate, 1);
}

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class StoreFaultInjection : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    options_.faults = faults_;
    OpenedStore opened = SettingsStore::Open(path_, options_);
    ASSERT_EQ(opened.outcome, StoreOpenOutcome::kCreatedNew) << opened.message;
    store_ = std::move(opened.store);
  }

  TempDir dir_;
  const std::string path_ = dir_.File("settings.db");
  std::shared_ptr<StoreFaults> faults_ = std::make_shared<StoreFaults>();
  StoreOpenOptions options_;
  SettingsStore store_;
};

TEST_P(StoreFaultInjection, FailedSaveKeepsThePreviousOneWhole) {
  const FaultCase& c = GetParam();
  int stored = 0;
  ASSERT_TRUE(WriteGeneration(store_, ++stored));
  int failures = 0;
  // The nth call fails; once a save needs fewer than n such calls, every position was tried.
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("failing call " + std::to_string(nth));
    ASSERT_LT(nth, 1000);
    Arm(*faults_, c, nth);
    const bool saved = WriteGeneration(store_, stored + 1);
    const bool fired = faults_->Calls(c.op) >= nth;
    faults_->Clear();
    if (saved) ++stored; else ++failures;

    ASSERT_TRUE(HoldsGeneration(store_, stored)) << (saved ? "reported saved" : "reported failed");
    DiskView disk(path_);
    ASSERT_TRUE(disk.usable()) << disk.reason();
    ASSERT_TRUE(HoldsGeneration(disk, stored)) << (saved ? "reported saved" : "reported failed");
    if (!fired) {
      EXPECT_TRUE(saved);
      break;
    }
  }
  // The same store saves again once the disk behaves, and the next start finds that save.
  ASSERT_TRUE(WriteGeneration(store_, ++stored));
  store_ = SettingsStore();
  OpenedStore reopened = SettingsStore::Open(path_);
  ASSERT_EQ(reopened.outcome, StoreOpenOutcome::kOpenedExisting) << reopened.message;
  EXPECT_TRUE(HoldsGeneration(reopened.store, stored));
  if (c.op != Op::kLock) {
    EXPECT_GT(failures, 0) << "no failure was ever reported";
  }
}

TEST_P(StoreFaultInjection, FailedSingleWriteOrClearingKeepsTheOldValues) {
  const FaultCase& c = GetParam();
  ASSERT_TRUE(store_.SetInt("MyMoney", 100) && store_.SetString("ControlMode", "Buttons"));
  int money = 100;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("failing call " + std::to_string(nth));
    ASSERT_LT(nth, 1000);
    Arm(*faults_, c, nth);
    const bool saved = store_.SetInt("MyMoney", money + 1);
    const bool fired = faults_->Calls(c.op) >= nth;
    faults_->Clear();
    if (saved) ++money;
    EXPECT_EQ(store_.GetInt("MyMoney"), money);
    EXPECT_EQ(DiskView(path_).GetInt("MyMoney"), money);
    if (!fired) break;
  }

  Arm(*faults_, c, 1);
  const bool cleared = store_.DeleteAll();
  faults_->Clear();
  EXPECT_EQ(store_.KeyCount(), cleared ? 0u : 2u);
  EXPECT_EQ(DiskView(path_).KeyCount(), cleared ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreFaultInjection, testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });


// Another program reading the file (a backup tool, a curious player's database browser) when
// the game saves: the commit cannot get the file to itself, so the save fails as a whole, and
// the next one lands once the reader is done.
TEST(StoreBusy, SaveDuringAnotherReaderFailsWholeAndTheNextOneLands) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  StoreOpenOptions options;
  options.busy_timeout_ms = 0;
  OpenedStore opened = SettingsStore::Open(path, options);
  ASSERT_TRUE(WriteGeneration(opened.store, 1));

  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(WriteGeneration(opened.store, 2));
    EXPECT_TRUE(log.Contains("saving 121 values failed")) << log.text();
  }
  EXPECT_TRUE(HoldsGeneration(opened.store, 1));
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_TRUE(HoldsGeneration(DiskView(path), 1));

  ASSERT_TRUE(WriteGeneration(opened.store, 2));
  EXPECT_TRUE(HoldsGeneration(DiskView(path), 2));
}

}  // namespace
}  // namespace furrow::test
