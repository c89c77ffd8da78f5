#pragma once
// A forked copy of the test program that runs one function, for tests that need a second
// running process (a writer that gets killed, another copy of the game holding the store).
// The child reports through a pipe; it never returns into the test framework.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>

namespace furrow::test {

class ChildProcess {
 public:
  // `body` gets the write end of the report pipe; its return value is the child's exit status.
  explicit ChildProcess(const std::function<int(int report_fd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::close(fds[0]);
      int status = body(fds[1]);
      ::_exit(status);
    }
    ::close(fds[1]);
    read_fd_ = fds[0];
  }
  ~ChildProcess() {
    Kill();
    if (read_fd_ >= 0) ::close(read_fd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next byte the child reported; false once the child has exited without one.
  bool Read(char& byte) {
    for (;;) {
      ssize_t n = ::read(read_fd_, &byte, 1);
      if (n == 1) return true;
      if (n == 0 || errno != EINTR) return false;
    }
  }

  // SIGKILL: no exit handlers, no destructors, exactly like a crash or a task killer.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Reap();
  }

  // The exit status, or 128 + the signal that ended the child.
  int Wait() {
    Reap();
    return status_;
  }

  static void Report(int fd, char byte) {
    while (::write(fd, &byte, 1) != 1 && errno == EINTR) {
    }
  }

  // For a child that has to stay alive until it is killed.
  [[noreturn]] static void SleepForever() {
    for (;;) ::pause();
  }

 private:
  void Reap() {
    if (pid_ <= 0) return;
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int read_fd_ = -1;
  int status_ = -1;
};

}  // namespace furrow::test
