// A save interrupted by the process being killed (a crash, the phone's task killer, the player
// pulling the plug on a laptop with a dead battery is the same thing to the file) must leave
// either the whole previous save or the whole new one, and the next start must open it cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/store/child_process.h"
#include "platform/store/outcome_printer.h"
#include "platform/store/generations.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_files.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

constexpr char kOpened = 'o';
constexpr char kSaved = 'c';
constexpr char kFailed = 'f';

// The child: open the store and save one generation after another until killed, reporting
// each save that CommitBatch called a success.
int SaveForever(const std::string& path, int report_fd) {
  OpenedStore opened = SettingsStore::Open(path);
  if (!opened.store.IsPersistent()) return 2;
  int g = opened.store.GetInt("Generation");
  ChildProcess::Report(report_fd, kOpened);
  for (;;) {
    if (!WriteGeneration(opened.store, ++g)) {
      ChildProcess::Report(report_fd, kFailed);
      return 3;
    }
    ChildProcess::Report(report_fd, kSaved);
  }
}

bool AnythingMovedAside(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".unreadable-") != std::string::npos) return true;
  }
  return false;
}

// A journal whose header is still blank was never synced, so the store file was not touched yet
// and SQLite rightly ignores it; one with its header written means the save was cut short while
// the store file was being changed.
bool HasHotJournal(const std::string& path) {
  const std::string journal = ReadBytes(path + "-journal");
  return journal.size() >= 8 && journal.compare(0, 8, "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7") == 0;
}

TEST(StoreCrash, KilledSaveLeavesOneWholeGenerationAndOpensClean) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  std::mt19937 random(20240611);  // fixed: the same kill schedule on every run
  int stored = 0;                 // the generation the file holds, as verified after each kill
  int kills_leaving_a_hot_journal = 0;
  constexpr int kRounds = 200;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int confirmed = stored;
    {
      ChildProcess child([&](int fd) { return SaveForever(path, fd); });
      char report = 0;
      ASSERT_TRUE(child.Read(report));
      ASSERT_EQ(report, kOpened);
      // Let a few saves finish, then kill at some moment of the following ones.
      for (int n = static_cast<int>(random() % 3); n > 0; --n) {
        ASSERT_TRUE(child.Read(report));
        ASSERT_EQ(report, kSaved);
        ++confirmed;
      }
      ::usleep(static_cast<useconds_t>(random() % 1500));
      child.Kill();
      while (child.Read(report)) {
        ASSERT_EQ(report, kSaved);
        ++confirmed;
      }
    }
    if (HasHotJournal(path)) ++kills_leaving_a_hot_journal;

    OpenedStore opened = SettingsStore::Open(path);
    ASSERT_TRUE(opened.outcome == StoreOpenOutcome::kOpenedExisting ||
                opened.outcome == StoreOpenOutcome::kCreatedNew)
        << opened.message;
    const int g = opened.store.GetInt("Generation");
    // Every save reported as done is there; at most the one being written when killed is too.
    ASSERT_GE(g, confirmed);
    ASSERT_LE(g, confirmed + 1);
    ASSERT_TRUE(HoldsGeneration(opened.store, g));
    ASSERT_FALSE(HasHotJournal(path)) << "the interrupted save was not rolled back";
    stored = g;
  }
  EXPECT_FALSE(AnythingMovedAside(dir.path()));
  EXPECT_GT(stored, 0);
  RecordProperty("kills_leaving_a_hot_journal", kills_leaving_a_hot_journal);
  std::printf("[ info     ] %d of %d kills left a hot journal (each rolled back at the next start); %d saves done\n", kills_leaving_a_hot_journal,
              kRounds, stored);
}

}  // namespace
}  // namespace furrow::test
