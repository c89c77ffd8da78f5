/*
 * Arming a fault fills in the slot of one operation, and OnCall counts calls against that slot and
 * answers with SQLITE_OK or an SQLite error code. An operation has a single slot, so arming it
 * again replaces its earlier fault. Arming keeps the running counts; Clear resets them.
 */
#include "platform/store/store_faults.h"

#include <sqlite3.h>

#include <csignal>

namespace furrow {

void StoreFaults::FailNth(Op op, int nth) {
  Slot& s = slot(op);
  // Counted from the calls already seen: after 5 calls, an nth of 1 gives 6, so the next call
  // fails.
  s.fail_at = s.calls + nth;
  s.keeps_failing = false;
  s.disk_full = false;
  s.kill = false;
}

void StoreFaults::FailFromNth(Op op, int nth) {
  // FailNth resets the flags, so the flag must be set after it.
  FailNth(op, nth);
  slot(op).keeps_failing = true;
}

void StoreFaults::FillDiskAtWrite(int nth) {
  FailFromNth(Op::kWrite, nth);
  slot(Op::kWrite).disk_full = true;
}

void StoreFaults::KillAtNth(Op op, int nth) {
  FailNth(op, nth);
  slot(op).kill = true;
}

void StoreFaults::Clear() {
  slots_ = {};
  read_only_ = false;
}

namespace {

int ErrorFor(StoreFaults::Op op, bool disk_full) {
  switch (op) {
    case StoreFaults::Op::kOpen: return SQLITE_CANTOPEN;
    case StoreFaults::Op::kRead: return SQLITE_IOERR_READ;
    case StoreFaults::Op::kWrite: return disk_full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    case StoreFaults::Op::kSync: return SQLITE_IOERR_FSYNC;
    case StoreFaults::Op::kTruncate: return SQLITE_IOERR_TRUNCATE;
    case StoreFaults::Op::kDelete: return SQLITE_IOERR_DELETE;
    case StoreFaults::Op::kLock: return SQLITE_BUSY;
    case StoreFaults::Op::kRename: return SQLITE_IOERR;
    case StoreFaults::Op::kCount: break;
  }
  return SQLITE_IOERR;
}

}  // namespace

int StoreFaults::OnCall(Op op) {
  Slot& s = slot(op);
  ++s.calls;
  if (s.fail_at == 0 || s.calls < s.fail_at) return SQLITE_OK;
  if (s.calls > s.fail_at && !s.keeps_failing) return SQLITE_OK;
  if (s.kill) ::raise(SIGKILL);
  return ErrorFor(op, s.disk_full);
}

}  // namespace furrow
