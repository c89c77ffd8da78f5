#pragma once
// Failures injected under the settings store's file access, so that tests can break a save at
// any single write, sync or truncate and check what the player is left with. The game never
// creates one; a store opened with it routes its file through a shim that consults it.
#include <array>

namespace furrow {

class StoreFaults {
 public:
  // kRename: the store's own renames (a file moved aside, a copy put in place).
  enum class Op { kOpen, kRead, kWrite, kSync, kTruncate, kDelete, kLock, kRename, kCount };

  // The nth call of `op` from now (1 = the next one) fails once.
  void FailNth(Op op, int nth);
  // The nth call from now and every later one fail: a dead disk, a lock someone else keeps.
  void FailFromNth(Op op, int nth);
  // Writes from the nth one on report a full disk.
  void FillDiskAtWrite(int nth);
  // The nth call of `op` from now kills the process with SIGKILL before it happens: a crash or
  // the phone's task killer at exactly that moment. For a store opened in a child process.
  void KillAtNth(Op op, int nth);
  // The store file opens read-only, as on read-only media.
  void SetReadOnly(bool on) { read_only_ = on; }
  // Disarms every fault and restarts the counts.
  void Clear();

  // Calls of `op` seen since construction or the last Clear.
  int Calls(Op op) const { return slot(op).calls; }
  bool read_only() const { return read_only_; }

  // For the shim: counts one call and returns 0 to let it through, or the SQLite result code
  // that the call reports instead.
  int OnCall(Op op);

 private:
  struct Slot {
    int calls = 0;
    int fail_at = 0;  // 0: never
    bool keeps_failing = false;
    bool disk_full = false;
    bool kill = false;
  };
  Slot& slot(Op op) { return slots_[static_cast<int>(op)]; }
  const Slot& slot(Op op) const { return slots_[static_cast<int>(op)]; }

  std::array<Slot, static_cast<int>(Op::kCount)> slots_{};
  bool read_only_ = false;
};

}  // namespace furrow
