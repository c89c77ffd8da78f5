#pragma once
// The settings store: everything the game keeps between runs (the saved game, the player's
// settings, the rate dialog's state) as 32-bit integers, 32-bit floats and strings under
// case-sensitive keys, in one SQLite file. Reads are served from memory; writes reach the disk
// before they report success, and a batch (one whole saved game) lands completely or not at all.
// Used from the main thread only.
//
// Files beside each other in the data folder: the store itself, "<store>.lock" (held while the
// game runs, so a second copy cannot write over the first one's progress) and
// "<store>.last-good" (the store as it was at the last clean start). A store file found
// unreadable is renamed to "<store>.unreadable-<date>-<time>", never deleted; a store found
// missing or empty starts from the last good copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store_open_outcome.h"

namespace furrow {

class StoreFaults;

struct StoreOpenOptions {
  // How long a write waits for another program (a backup tool, a file browser's preview) that
  // is reading the file at that moment.
  int busy_timeout_ms = 1000;
  // Keep a copy of the store as it was at the last clean start ("<path>.last-good"), and start
  // from it when the store file turns out unreadable.
  bool keep_last_good_copy = true;
  // The path was named by the player (--store): a file there that is no database at all is
  // refused and left as it is (kRefused), where the default store's path moves it aside.
  bool refuse_foreign_file = false;
  // Tests only: file access that fails on purpose.
  std::shared_ptr<StoreFaults> faults;
};

// Every file a store at `path` keeps: the store, its journal, its lock and its last good copy
// (and the copies being made of it). Nothing else may be written over them.
std::vector<std::string> StoreFiles(const std::string& path);

struct OpenedStore;

class SettingsStore {
 public:
  // A store in memory only: values can be read and written, nothing is saved.
  SettingsStore();
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;

  // Never fails: when the file cannot be used the store lives in memory and the outcome and
  // message (one line, already in the log) say why.
  static OpenedStore Open(const std::string& path, const StoreOpenOptions& options = {});

  // The fallback is returned when the key is absent or holds a value of another type.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  bool HasKey(std::string_view key) const;
  std::size_t KeyCount() const;

  // Outside a batch each write is its own transaction and returns true once it is on disk; on
  // failure the key keeps its old value. Inside a batch a write returns true when it joined the
  // batch, and CommitBatch tells whether it reached the disk. A store in memory only keeps the
  // value and returns false. NaN is refused (false, logged, the key keeps its value).
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  // Removes every key (new game, erase); same rules as the setters.
  bool DeleteAll();
  // Removes every key but those starting with one of `kept` (the settings a new game keeps),
  // in one batch (joining an open one); the rules of CommitBatch.
  bool DeleteAllExcept(const std::vector<std::string_view>& kept);

  // Groups the writes up to CommitBatch into one transaction. Reads see the batch's values at
  // once. A batch opened inside a batch joins it: its CommitBatch returns true and the outer
  // one writes everything.
  void BeginBatch();
  // True only when every write of the batch is on disk. On failure nothing of the batch is
  // stored, every value reads as before the batch, and one line is logged.
  bool CommitBatch();
  // Drops the whole batch (nested ones included): values read as before it, nothing is written.
  void CancelBatch();
  bool InBatch() const;

  // False when values live in memory only (see the open outcome).
  bool IsPersistent() const;
  const std::string& path() const;

 private:
  friend class StoreOpener;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct OpenedStore {
  SettingsStore store;
  StoreOpenOutcome outcome = StoreOpenOutcome::kUnavailable;
  std::string message;           // one line, already logged
  std::string moved_to;          // kMovedAside: the new name of the unreadable file
  bool restored_last_good = false;  // kMovedAside: the store starts from the last good copy
};

// Commits on Commit(); cancels the batch when it goes out of scope without one, so a save that
// is abandoned half-way never reaches the disk.
class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsStore& store) : store_(&store) { store.BeginBatch(); }
  ~SettingsBatch() {
    if (store_) store_->CancelBatch();
  }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

  bool Commit() {
    SettingsStore* store = std::exchange(store_, nullptr);
    return store && store->CommitBatch();
  }

 private:
  SettingsStore* store_;
};

}  // namespace furrow
