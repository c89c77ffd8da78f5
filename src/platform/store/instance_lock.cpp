#include "platform/store/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace furrow {

namespace {

// flock rather than fcntl locks: it is held per open file, so it also keeps out a second store
// opened on the same path inside this process, and SQLite's own fcntl locks on the store file
// are unaffected by it.
int TryLock(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_fd_(std::exchange(other.file_fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    file_fd_ = std::exchange(other.file_fd_, -1);
  }
  return *this;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& store_path, std::string& error) {
  Release();
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(store_path, ec);
  if (ec || resolved.empty()) resolved = store_path;
  const std::string lock_path = resolved.string() + ".lock";
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return Result::kFailed;
  }
  if (int err = TryLock(fd); err != 0) {
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::kHeldElsewhere;
    error = std::strerror(err);
    return Result::kFailed;
  }
  fd_ = fd;
  if (HoldStoreFile(store_path) == Result::kHeldElsewhere) {
    Release();
    return Result::kHeldElsewhere;
  }
  return Result::kAcquired;
}

InstanceLock::Result InstanceLock::HoldStoreFile(const std::string& store_path) {
  struct stat now;
  if (::stat(store_path.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return Result::kFailed;
  struct stat held;
  if (file_fd_ >= 0 && ::fstat(file_fd_, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino)
    return Result::kAcquired;
  const int fd = ::open(store_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result::kFailed;
  if (int err = TryLock(fd); err != 0) {
    ::close(fd);
    return err == EWOULDBLOCK ? Result::kHeldElsewhere : Result::kFailed;
  }
  // The file it replaces has no connection left on it: closing this descriptor cannot drop
  // a lock SQLite holds.
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = fd;
  return Result::kAcquired;
}

void InstanceLock::Release() {
  // Closing the only descriptor drops each lock. The store's connection is closed first (see
  // SettingsStore::Impl), since closing any descriptor of a file drops the process's fcntl
  // locks on it, SQLite's included.
  if (file_fd_ >= 0) ::close(file_fd_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = file_fd_ = -1;
}

}  // namespace furrow
