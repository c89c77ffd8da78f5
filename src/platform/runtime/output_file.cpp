/*
 * Writes files through POSIX descriptors, in the order Open, Write as often as needed, then
 * Commit. Two members carry the state between them: fd_ is -1 when nothing is open, and temp_
 * names a temporary file still to be renamed or removed. Write errors are held back until Commit,
 * which reports the first.
 */
#include "platform/runtime/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace furrow {

namespace fs = std::filesystem;

namespace {

std::string Reason(const std::string& path, int err) {
  return path + ": cannot be written (" + std::strerror(err) + ")";
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

// Can be called in any state and repeatedly, as both members are reset. Open uses it to drop an
// unfinished earlier file.
void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  Discard();
  write_errno_ = 0;
  path_ = path;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = path + ": is a folder";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      // temp_ stays empty here, which makes Commit skip the sync and the rename.
      fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) error = Reason(path, errno);
      return fd_ >= 0;
    }
    // Through a link, the file it names is the one replaced, not the link.
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (!ec) path_ = target.string();
  }
  // In the target's own folder, since rename cannot cross file systems; the process id keeps two
  // running programs apart.
  temp_ = path_ + ".part-" + std::to_string(::getpid());
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = Reason(path, errno);
    // Cleared so that Discard does not unlink a file this object never opened.
    temp_.clear();
    return false;
  }
  return true;
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || write_errno_ != 0) return;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_errno_ = n < 0 ? errno : EIO;
      return;
    }
    // write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = path_ + ": was not opened";
    return false;
  }
  int err = write_errno_;
  // A device may not sync; a file that does not reach the disk is not written.
  if (err == 0 && !temp_.empty() && ::fsync(fd_) != 0) err = errno;
  // Closed even after an earlier error, but that first error is the one kept.
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && !temp_.empty()) {
    // Once renamed, temp_ is cleared so the destructor has nothing to remove.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
    else temp_.clear();
  }
  if (err != 0) {
    error = Reason(path_, err);
    Discard();
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile out;
  if (!out.Open(path, error)) return false;
  out.Write(bytes);
  return out.Commit(error);
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Existing files are compared as files, so two hard links to one file count as the same.
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  // Otherwise the paths are compared, with links resolved in the part that exists and the rest
  // tidied as text.
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && ca == cb;
}

}  // namespace furrow
