#pragma once
// Keeps a second running copy of the game away from the store. Two exclusive locks: one on a
// small file beside the store (named after the file the store's path leads to, so that a
// symlink finds the same one, and there even before the store file exists), and one on the
// store file itself, which every name of that file shares (a hard link, a symlink, another
// spelling of the path). The kernel drops both when the holder exits or is killed, so a crash
// never leaves the store locked.
#include <string>

namespace furrow {

class InstanceLock {
 public:
  enum class Result { kAcquired, kHeldElsewhere, kFailed };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Locks the store at `store_path`. Never waits. On kFailed, `error` says why (the folder is
  // missing or read-only, ...).
  Result Acquire(const std::string& store_path, std::string& error);
  // Locks the file now at the store's path as well, after it was made or replaced; the lock
  // on a file it replaced goes. Does nothing when that file is already held.
  Result HoldStoreFile(const std::string& store_path);
  void Release();

 private:
  int fd_ = -1;       // the lock file beside the store
  int file_fd_ = -1;  // the store file itself
};

}  // namespace furrow
