// The last good copy is the player's progress when the store itself is gone: whatever the store
// file is found as (missing, empty, damaged) and wherever a start is killed (during a restore
// from the copy, during the copy's refresh), the next start has the progress back and the copy
// still holds it. Nothing ever replaces a copy holding values with an emptier store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/store/child_process.h"
#include "platform/store/disk_view.h"
#include "platform/store/last_good_copy.h"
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

constexpr int kSavedValues = 201;

// A saved game over several pages, written at `money`.
void Save(const std::string& path, int money) {
  OpenedStore opened = SettingsStore::Open(path);
  SettingsBatch batch(opened.store);
  opened.store.SetInt("MyMoney", money);
  for (int i = 0; i < kSavedValues - 1; ++i) opened.store.SetString("Field" + std::to_string(i), std::string(60, 'w'));
  ASSERT_TRUE(batch.Commit());
}

// The saved game is whole, at one of the given amounts.
template <class Reader>
testing::AssertionResult HoldsTheGame(const Reader& r, std::initializer_list<int> money) {
  if (r.KeyCount() != static_cast<size_t>(kSavedValues))
    return testing::AssertionFailure() << r.KeyCount() << " values instead of " << kSavedValues;
  for (int m : money)
    if (r.GetInt("MyMoney") == m) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "MyMoney is " << r.GetInt("MyMoney");
}

const char* OpName(Op op) { return op == Op::kWrite ? "writes" : op == Op::kSync ? "syncs" : "renames"; }

void Damage(const std::string& path) {
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 8192u);
  std::mt19937 random(7);
  for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(random());
  WriteBytes(path, bytes);
}

// A store with its last good copy, as two clean starts leave them.
struct Saved {
  TempDir dir;
  std::string path = dir.File("settings.db");
  std::string copy = LastGoodCopyOf(path);
  Saved() {
    Save(path, 1000);
    OpenedStore clean = SettingsStore::Open(path);
    EXPECT_EQ(clean.outcome, Outcome::kOpenedExisting) << clean.message;
  }
};

TEST(StoreLastGoodCopy, AMissingOrEmptyStoreStartsFromTheCopy) {
  for (const bool empty_file : {false, true}) {
    SCOPED_TRACE(empty_file ? "empty file" : "no file");
    Saved s;
    fs::remove(s.path);
    if (empty_file) WriteBytes(s.path, "");
    OpenedStore opened = SettingsStore::Open(s.path);
    EXPECT_EQ(opened.outcome, Outcome::kRestoredLastGood) << opened.message;
    EXPECT_TRUE(opened.restored_last_good);
    EXPECT_TRUE(HoldsTheGame(opened.store, {1000}));
    EXPECT_TRUE(opened.store.SetInt("MyMoney", 1500));
  }
}

TEST(StoreLastGoodCopy, AnEmptyStoreNeverReplacesACopyWithValues) {
  Saved s;
  {
    OpenedStore opened = SettingsStore::Open(s.path);
    ASSERT_TRUE(opened.store.DeleteAll());  // a new game, say
  }
  OpenedStore again = SettingsStore::Open(s.path);
  EXPECT_EQ(again.outcome, Outcome::kOpenedExisting) << again.message;
  EXPECT_TRUE(HoldsTheGame(DiskView(s.copy), {1000}));
}

// Opens the store in a child that is killed at the nth call of `op`, for n = 1, 2, ... until a
// start runs through without reaching it. `prepare` lays out the files for each start;
// `survived` checks what a kill left, `finished` what the uninterrupted start left.
void KillAtEachCall(Op op, const std::function<void(Saved&)>& prepare, const std::function<void(Saved&)>& survived,
                    const std::function<void(Saved&, const OpenedStore&)>& finished) {
  int kills = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(nth));
    Saved s;
    prepare(s);
    ChildProcess child([&](int) {
      StoreOpenOptions options;
      options.faults = std::make_shared<StoreFaults>();
      options.faults->KillAtNth(op, nth);
      OpenedStore opened = SettingsStore::Open(s.path, options);
      return opened.outcome == Outcome::kOpenedExisting || opened.restored_last_good ? 0 : 1;
    });
    const int status = child.Wait();
    if (status != 128 + SIGKILL) {
      EXPECT_EQ(status, 0) << "the start did not end as it should";
      finished(s, SettingsStore::Open(s.path));
      break;
    }
    ++kills;
    survived(s);
  }
  EXPECT_GT(kills, 0) << "no call of this kind was interrupted";
  std::printf("[ info     ] killed at each of %d %s\n", kills, OpName(op));
}

// A start that finds the store damaged moves it aside and restores the copy. Killed at any one
// of its writes, syncs or renames, the next start still ends with the whole game, and the copy
// keeps it.
TEST(StoreLastGoodCopy, AKillAtAnyStepOfARestoreLosesNothing) {
  for (const Op op : {Op::kWrite, Op::kSync, Op::kRename}) {
    KillAtEachCall(
        op, [](Saved& s) { Damage(s.path); },
        [](Saved& s) {
          OpenedStore next = SettingsStore::Open(s.path);
          EXPECT_TRUE(next.outcome == Outcome::kRestoredLastGood || next.outcome == Outcome::kMovedAside ||
                      next.outcome == Outcome::kOpenedExisting)
              << next.message;
          EXPECT_TRUE(HoldsTheGame(next.store, {1000})) << next.message;
          EXPECT_TRUE(HoldsTheGame(DiskView(s.copy), {1000}));
        },
        [](Saved& s, const OpenedStore& next) {
          EXPECT_TRUE(HoldsTheGame(next.store, {1000})) << next.message;
          EXPECT_TRUE(HoldsTheGame(DiskView(s.copy), {1000}));
        });
  }
}

// A clean start refreshes the copy from the store. Killed at any step of that, the copy is the
// old one or the new one, whole, and a store damaged afterwards comes back from it.
TEST(StoreLastGoodCopy, AKillAtAnyStepOfARefreshKeepsAWholeCopy) {
  for (const Op op : {Op::kWrite, Op::kSync, Op::kRename}) {
    KillAtEachCall(
        op, [](Saved& s) { Save(s.path, 2000); },  // the session after the copy was made
        [](Saved& s) {
          EXPECT_TRUE(HoldsTheGame(DiskView(s.copy), {1000, 2000}));
          Damage(s.path);
          OpenedStore next = SettingsStore::Open(s.path);
          EXPECT_EQ(next.outcome, Outcome::kMovedAside) << next.message;
          EXPECT_TRUE(next.restored_last_good) << next.message;
          EXPECT_TRUE(HoldsTheGame(next.store, {1000, 2000})) << next.message;
        },
        [](Saved& s, const OpenedStore&) { EXPECT_TRUE(HoldsTheGame(DiskView(s.copy), {2000})); });
  }
}

// Older versions refreshed the copy in place: a kill then left a hot journal beside it. Such a
// copy opens fine once its journal is played back, and it is restored, not called unusable.
TEST(StoreLastGoodCopy, ACopyWithAHotJournalIsRestored) {
  Saved s;
  Save(s.path, 2000);
  ChildProcess child([&](int) {
    auto faults = std::make_shared<StoreFaults>();
    faults->KillAtNth(Op::kSync, 2);  // the journal is synced, the copy is being written
    std::string error;
    CopyStoreFile(s.path, s.copy, error, faults.get());
    return 1;
  });
  ASSERT_EQ(child.Wait(), 128 + SIGKILL);
  ASSERT_TRUE(fs::exists(s.copy + "-journal")) << "no journal was left to play back";
  Damage(s.path);
  OpenedStore next = SettingsStore::Open(s.path);
  EXPECT_EQ(next.outcome, Outcome::kMovedAside) << next.message;
  EXPECT_TRUE(next.restored_last_good) << next.message;
  EXPECT_TRUE(HoldsTheGame(next.store, {1000})) << next.message;
}

}  // namespace
}  // namespace furrow::test
