#include "platform/store/move_aside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/store/store_faults.h"

namespace furrow {
namespace {

// SQLite pairs a database with "-journal", "-wal" and "-shm" files by name; keeping those
// suffixes on the moved names keeps each pair together, so the moved copy still opens with its
// journal played back.
constexpr std::array<const char*, 3> kCompanions = {"-journal", "-wal", "-shm"};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to, int& err, StoreFaults* faults) {
  if (faults && faults->OnCall(StoreFaults::Op::kRename) != 0) {
    err = EIO;
    return false;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  if (err != EINVAL && err != ENOSYS) return false;
  // The file system cannot refuse to replace by itself. The store's instance lock keeps other
  // copies of the game out of the folder, so checking first is enough here.
  if (Exists(to)) {
    err = EEXIST;
    return false;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  err = errno;
  return false;
}

bool AnyExists(const std::string& base) {
  if (Exists(base)) return true;
  for (const char* suffix : kCompanions) {
    if (Exists(base + suffix)) return true;
  }
  return false;
}

}  // namespace

std::string MoveAsideStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

MoveAsideResult MoveAside(const std::string& path, const std::string& stamp, StoreFaults* faults) {
  MoveAsideResult result;
  std::string base = path + ".unreadable-" + stamp;
  for (int n = 2; AnyExists(base); ++n) {
    base = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  }

  // Companions first: were the store file moved first and the game stopped right then, the next
  // start would find a journal without its database, and SQLite discards such a journal.
  std::vector<std::pair<std::string, std::string>> done;
  auto undo = [&] {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      int ignored = 0;
      RenameNoReplace(it->second, it->first, ignored, nullptr);
    }
  };
  for (const char* suffix : kCompanions) {
    std::string from = path + suffix;
    if (!Exists(from)) continue;
    int err = 0;
    if (!RenameNoReplace(from, base + suffix, err, faults)) {
      undo();
      result.error = "cannot rename " + from + ": " + std::strerror(err);
      return result;
    }
    done.emplace_back(from, base + suffix);
  }
  int err = 0;
  if (!RenameNoReplace(path, base, err, faults)) {
    undo();
    result.error = "cannot rename " + path + ": " + std::strerror(err);
    return result;
  }
  result.moved = true;
  result.to = base;
  return result;
}

}  // namespace furrow
