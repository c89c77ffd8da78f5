#pragma once
// Keeps a second running copy of the game away from the store: an exclusive lock on a small file
// beside it. The kernel drops the lock when the holder exits or is killed, so a crash never
// leaves the store locked.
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

  // Never waits. On kFailed, `error` says why (the folder is missing or read-only, ...).
  Result Acquire(const std::string& lock_path, std::string& error);
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace furrow
