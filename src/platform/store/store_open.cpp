// Opening the store: from whatever is found at the path to a store the game can use, without
// ever losing a file that might hold a player's progress.
#include <filesystem>

#include "platform/runtime/log.h"
#include "platform/store/last_good_copy.h"
#include "platform/store/move_aside.h"
#include "platform/store/settings_store.h"
#include "platform/store/settings_store_impl.h"
#include "platform/store/store_database.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using Verdict = StoreDatabase::Verdict;

constexpr const char* kMemoryOnly = "values are kept in memory only and nothing is saved this session";

std::string Values(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// A store reached through a symlink is the file the link names: that file is locked, moved
// aside or restored, and its last good copy lies beside it, whichever name the game was given.
std::string ThroughLinks(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !fs::is_symlink(path, ec)) return path;
  const fs::path target = fs::weakly_canonical(path, ec);
  return ec || target.empty() ? path : target.string();
}

}  // namespace

std::string_view ToString(StoreOpenOutcome outcome) {
  switch (outcome) {
    case StoreOpenOutcome::kOpenedExisting: return "opened existing";
    case StoreOpenOutcome::kCreatedNew: return "created new";
    case StoreOpenOutcome::kMovedAside: return "moved aside";
    case StoreOpenOutcome::kRestoredLastGood: return "restored the last good copy";
    case StoreOpenOutcome::kAlreadyRunning: return "already running";
    case StoreOpenOutcome::kRefused: return "refused";
    case StoreOpenOutcome::kUnavailable: return "unavailable";
  }
  return "unknown";
}

// One opening, step by step; each step ends in exactly one outcome and one log line.
class StoreOpener {
 public:
  StoreOpener(const std::string& path, const StoreOpenOptions& options)
      : path_(ThroughLinks(path)),
        copy_(LastGoodCopyOf(path_)),
        shown_(path == path_ ? path : path + " (a link to " + path_ + ")"),
        options_(options),
        s_(*result_.store.impl_) {
    s_.path = path_;
    settings_.busy_timeout_ms = options.busy_timeout_ms;
    settings_.faults = options.faults;
  }

  OpenedStore Run() {
    if (path_.empty()) {
      return Finish(StoreOpenOutcome::kUnavailable, std::string("there is no file to keep it in; ") + kMemoryOnly);
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      const char* what = fs::is_directory(status) ? "a directory" : "not a regular file";
      return Finish(StoreOpenOutcome::kUnavailable, std::string("is ") + what + ", left untouched; " + kMemoryOnly);
    }
    // A path the player typed that holds a script or a picture was meant for something else:
    // moving it aside would put a store where their file was.
    std::string foreign;
    if (options_.refuse_foreign_file && fs::is_regular_file(status) && StoreDatabase::IsForeignFile(path_, foreign)) {
      return Finish(StoreOpenOutcome::kRefused,
                    "is not a settings store (" + foreign + "), left as it is; name a store file, or a new one");
    }
    // Taken before anything is read, so that a second copy of the game never judges (let alone
    // moves) a file that the first one is writing.
    std::string lock_error;
    switch (s_.lock.Acquire(path_, lock_error)) {
      case InstanceLock::Result::kAcquired:
        return OpenLocked();
      case InstanceLock::Result::kHeldElsewhere:
        return Finish(StoreOpenOutcome::kAlreadyRunning,
                      "in use by another running copy of the game; this copy saves nothing");
      case InstanceLock::Result::kFailed:
        break;
    }
    return ReadWithoutLock(lock_error, fs::is_regular_file(status));
  }

 private:
  OpenedStore OpenLocked() {
    StoreDatabase::Opening opening = StoreDatabase::Open(path_, settings_);
    switch (opening.verdict) {
      case Verdict::kUsable:
        return Opened(opening);
      case Verdict::kUnreachable:
        // Busy, locked, read-only, I/O errors, a full disk: none of them says anything about
        // the file's contents, so it stays exactly where it is for the next start.
        return Finish(StoreOpenOutcome::kUnavailable,
                      "cannot be used now (" + opening.reason + "), left untouched; " + kMemoryOnly);
      case Verdict::kNotOurs:
        break;
    }
    const std::string reason = opening.reason;
    opening = {};  // the file is closed before it is moved
    return StartOver(reason);
  }

  OpenedStore Opened(StoreDatabase::Opening& opening) {
    const bool created = opening.created;
    // No store, or an empty file (what a restore cut short by older versions left), while the
    // copy still holds the player's progress: the copy comes back, and the empty store never
    // gets to replace it at the next start.
    if (created && options_.keep_last_good_copy) {
      std::string copy_error;
      if (LastGoodCopyValues(copy_, copy_error) > 0) {
        opening = {};
        return Restore();
      }
    }
    const std::string note = opening.reason.empty() ? "" : " (" + opening.reason + ")";
    if (Adopt(opening)) {
      return Finish(StoreOpenOutcome::kUnavailable,
                    "is read-only: loaded " + Values(s_.values.size()) + note + ", and " + kMemoryOnly);
    }
    if (created) return Finish(StoreOpenOutcome::kCreatedNew, "created a new store");
    if (options_.keep_last_good_copy) {
      std::string error;
      if (!RefreshLastGoodCopy(path_, copy_, error, options_.faults.get())) {
        log::Error(OneLine("settings store " + path_ + ": the last good copy was not refreshed (" + error + ")"));
      }
    }
    return Finish(StoreOpenOutcome::kOpenedExisting, "opened, " + Values(s_.values.size()) + note);
  }

  OpenedStore Restore() {
    std::string error;
    const bool restored = RestoreLastGoodCopy(copy_, path_, error, options_.faults.get());
    StoreDatabase::Opening opening = StoreDatabase::Open(path_, settings_);
    if (opening.verdict != Verdict::kUsable || Adopt(opening)) {
      return Finish(StoreOpenOutcome::kUnavailable,
                    "cannot be used after restoring the last good copy (" + opening.reason + "); " + kMemoryOnly);
    }
    if (!restored) {
      return Finish(StoreOpenOutcome::kCreatedNew, "created a new store; the last good copy " + copy_ +
                                                       " could not be restored (" + error + ")");
    }
    result_.restored_last_good = true;
    return Finish(StoreOpenOutcome::kRestoredLastGood, "was missing or empty; restored the last good copy " + copy_ +
                                                           " (" + Values(s_.values.size()) + ")");
  }

  // The file is not a sound store of ours: it goes aside, and the game goes on from the last
  // good copy or from nothing.
  OpenedStore StartOver(const std::string& reason) {
    MoveAsideResult moved = MoveAside(path_, MoveAsideStamp(), options_.faults.get());
    if (!moved.moved) {
      return Finish(StoreOpenOutcome::kUnavailable, "is unreadable (" + reason + ") and could not be moved aside (" +
                                                        moved.error + "), left untouched; " + kMemoryOnly);
    }
    result_.moved_to = moved.to;
    std::string restore_error;
    const bool restored =
        options_.keep_last_good_copy && RestoreLastGoodCopy(copy_, path_, restore_error, options_.faults.get());
    StoreDatabase::Opening opening = StoreDatabase::Open(path_, settings_);
    if (opening.verdict != Verdict::kUsable || Adopt(opening)) {
      return Finish(StoreOpenOutcome::kUnavailable, "was unreadable (" + reason + ") and was moved to " + moved.to +
                                                        ", but no new store can be made (" + opening.reason +
                                                        "); " + kMemoryOnly);
    }
    result_.restored_last_good = restored;
    std::string start = restored ? "restored the last good copy " + copy_ + " (" + Values(s_.values.size()) + ")"
                                 : "started an empty store";
    if (!restore_error.empty()) start += " (" + restore_error + ")";
    return Finish(StoreOpenOutcome::kMovedAside, "unreadable (" + reason + "); moved it to " + moved.to + " and " + start);
  }

  // Typically a read-only or missing folder: show what is there, write nothing.
  OpenedStore ReadWithoutLock(const std::string& lock_error, bool file_exists) {
    std::string message = "cannot create its lock file (" + lock_error + ")";
    if (file_exists) {
      StoreDatabase::Settings reading = settings_;
      reading.read_only = true;
      StoreDatabase::Opening opening = StoreDatabase::Open(path_, reading);
      if (opening.verdict == Verdict::kUsable) {
        Adopt(opening);
        message += "; loaded " + Values(s_.values.size()) + " read-only";
      }
    }
    return Finish(StoreOpenOutcome::kUnavailable, message + "; " + kMemoryOnly);
  }

  // Takes the values, and the connection unless it can only read (then the store stays in
  // memory, still showing the saved game). Returns whether it was read-only.
  bool Adopt(StoreDatabase::Opening& opening) {
    s_.values = std::move(opening.values);
    if (!opening.read_only) {
      s_.db = std::move(opening.db);
      // The file at the path may be new (made, restored): every name of it is taken too.
      s_.lock.HoldStoreFile(path_);
    }
    opening.db.reset();
    return opening.read_only;
  }

  OpenedStore Finish(StoreOpenOutcome outcome, const std::string& message) {
    result_.outcome = outcome;
    result_.message = OneLine("settings store" + (shown_.empty() ? std::string() : " " + shown_) + ": " + message);
    if (outcome == StoreOpenOutcome::kOpenedExisting || outcome == StoreOpenOutcome::kCreatedNew) {
      log::Info(result_.message);
    } else {
      log::Error(result_.message);
    }
    return std::move(result_);
  }

  const std::string path_;
  const std::string copy_;
  const std::string shown_;  // the path as given, and the file it leads to
  const StoreOpenOptions& options_;
  StoreDatabase::Settings settings_;
  OpenedStore result_;
  SettingsStore::Impl& s_;
};

std::vector<std::string> StoreFiles(const std::string& path) {
  const std::string copy = LastGoodCopyOf(path);
  return {path, path + "-journal", path + ".lock", copy, CopyInTheMaking(copy), CopyInTheMaking(path)};
}

OpenedStore SettingsStore::Open(const std::string& path, const StoreOpenOptions& options) {
  return StoreOpener(path, options).Run();
}

}  // namespace furrow
