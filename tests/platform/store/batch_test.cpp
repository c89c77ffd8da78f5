// How writes are grouped: a batch is one saved game and reaches the file in one piece, or not
// at all; writes outside a batch each reach the file before they return.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/store/disk_view.h"
#include "platform/store/outcome_printer.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_database.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// Every case starts from a = 1, b = "old", c = 1.5 and ends with these values (ints only, as
// read back with fallback -1; "b" and "c" are checked for being present or not).
struct BatchCase {
  const char* name;
  std::function<bool(SettingsStore&, const std::string& path)> run;
  bool returns;
  std::map<std::string, int> ints;  // key -> expected int, or -1 for absent
  bool keeps_b_and_c;
};

const BatchCase kCases[] = {
    {"CommitLandsEveryWriteAtOnce",
     [](SettingsStore& store, const std::string& path) {
       store.BeginBatch();
       store.SetInt("a", 2);
       store.SetInt("d", 4);
       EXPECT_EQ(store.GetInt("a"), 2);           // the game reads its own save at once
       EXPECT_EQ(DiskView(path).GetInt("a"), 1);  // but nothing is written before the commit
       EXPECT_FALSE(DiskView(path).HasKey("d"));
       return store.CommitBatch();
     },
     true, {{"a", 2}, {"d", 4}}, true},
    {"CancelDropsTheBatch",
     [](SettingsStore& store, const std::string&) {
       store.BeginBatch();
       store.SetInt("a", 2);
       store.DeleteAll();
       store.SetInt("d", 4);
       store.CancelBatch();
       return true;
     },
     true, {{"a", 1}, {"d", -1}}, true},
    {"BatchLeftWithoutCommitIsDropped",
     [](SettingsStore& store, const std::string&) {
       SettingsBatch batch(store);
       store.SetInt("a", 2);
       return true;
     },
     true, {{"a", 1}}, true},
    {"NestedBatchJoinsTheOuterOne",
     [](SettingsStore& store, const std::string& path) {
       SettingsBatch outer(store);
       store.SetInt("a", 2);
       {
         SettingsBatch inner(store);
         store.SetInt("d", 4);
         EXPECT_TRUE(inner.Commit());
       }
       EXPECT_FALSE(DiskView(path).HasKey("d"));
       return outer.Commit();
     },
     true, {{"a", 2}, {"d", 4}}, true},
    {"ClearingThenWritingIsOneSave",
     [](SettingsStore& store, const std::string& path) {
       store.BeginBatch();
       store.SetInt("d", 5);
       store.DeleteAll();
       store.SetInt("a", 7);
       EXPECT_FALSE(store.HasKey("d"));
       EXPECT_EQ(DiskView(path).KeyCount(), 3u);
       return store.CommitBatch();
     },
     true, {{"a", 7}, {"d", -1}}, false},
    {"ClearingOutsideABatch",
     [](SettingsStore& store, const std::string&) { return store.DeleteAll(); },
     true, {{"a", -1}}, false},
    {"CommitWithoutABatchIsRefused",
     [](SettingsStore& store, const std::string&) { return store.CommitBatch(); },
     false, {{"a", 1}}, true},
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class StoreBatch : public testing::TestWithParam<BatchCase> {};

TEST_P(StoreBatch, EndsWithTheExpectedValuesInMemoryAndOnDisk) {
  const BatchCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    OpenedStore opened = SettingsStore::Open(path);
    SettingsStore& store = opened.store;
    ASSERT_TRUE(store.SetInt("a", 1) && store.SetString("b", "old") && store.SetFloat("c", 1.5f));
    EXPECT_EQ(c.run(store, path), c.returns);
    EXPECT_FALSE(store.InBatch());
    for (const auto& [key, value] : c.ints) EXPECT_EQ(store.GetInt(key, -1), value) << key;
    EXPECT_EQ(store.HasKey("b") && store.HasKey("c"), c.keeps_b_and_c);
  }
  OpenedStore reopened = SettingsStore::Open(path);
  ASSERT_EQ(reopened.outcome, StoreOpenOutcome::kOpenedExisting) << reopened.message;
  for (const auto& [key, value] : c.ints) EXPECT_EQ(reopened.store.GetInt(key, -1), value) << key;
  EXPECT_EQ(reopened.store.GetString("b") == "old" && reopened.store.GetFloat("c") == 1.5f,
            c.keeps_b_and_c);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreBatch, testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Rollback journal with full syncs: durable on power loss, and nothing but the store file
// (and the lock beside it) at rest between saves.
TEST(StoreDurability, RollbackJournalWithFullSyncAndOneFileAtRest) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    OpenedStore opened = SettingsStore::Open(path, StoreOpenOptions{.keep_last_good_copy = false});
    ASSERT_TRUE(opened.store.SetInt("SaveGame", 1));
    opened.store.BeginBatch();
    opened.store.SetInt("MyMoney", 2500);
    ASSERT_TRUE(opened.store.CommitBatch());

    std::set<std::string> at_rest;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      at_rest.insert(entry.path().filename().string());
    }
    EXPECT_EQ(at_rest, (std::set<std::string>{"settings.db", "settings.db.lock"}));
  }
  StoreDatabase::Opening opening = StoreDatabase::Open(path, StoreDatabase::Settings{});
  ASSERT_EQ(opening.verdict, StoreDatabase::Verdict::kUsable) << opening.reason;
  EXPECT_EQ(opening.db->Pragma("journal_mode"), "delete");
  EXPECT_EQ(opening.db->Pragma("synchronous"), "2");  // FULL
  EXPECT_EQ(opening.db->Pragma("application_id"), std::to_string(StoreDatabase::kApplicationId));
  EXPECT_EQ(opening.db->Pragma("user_version"), std::to_string(StoreDatabase::kSchemaVersion));
}

}  // namespace
}  // namespace furrow::test
