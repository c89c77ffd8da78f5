/*
 * Registers an SQLite VFS that stands in front of the default one and can make chosen file
 * operations fail. SQLite calls the VFS functions with the shim, which finds the default VFS
 * through pAppData; Open then builds a file whose method table leads the later calls on it through
 * the functions here. Calls that can be failed put an Op to the shared StoreFaults first and
 * return any nonzero answer as SQLite's result code, leaving the real file untouched. The rest go
 * straight through, except memory mapping, which is answered here. The registered State has to
 * outlive every connection opened through it.
 */
#include "platform/store/fault_vfs.h"

#include <sqlite3.h>

#include <atomic>

#include "platform/store/store_faults.h"

namespace furrow {

struct FaultVfs::State {
  sqlite3_vfs shim{};
  sqlite3_vfs* real = nullptr;
  std::shared_ptr<StoreFaults> faults;
};

namespace {

using Op = StoreFaults::Op;

// The shim's file: our header, followed in the same allocation by the real file's storage.
struct ShimFile {
  // Must stay the first member: SQLite knows only the sqlite3_file pointer, and Shim() casts that
  // same address back to ShimFile.
  sqlite3_file base;
  sqlite3_file* real;
  // Borrowed from State, whose shared_ptr keeps it alive, so an open file must not outlast the
  // VFS.
  StoreFaults* faults;
};

// Register stores the State's address in pAppData, so this holds only for a VFS set up there.
FaultVfs::State& StateOf(sqlite3_vfs* vfs) { return *static_cast<FaultVfs::State*>(vfs->pAppData); }
sqlite3_vfs* Real(sqlite3_vfs* vfs) { return StateOf(vfs).real; }
ShimFile& Shim(sqlite3_file* file) { return *reinterpret_cast<ShimFile*>(file); }
sqlite3_file* RealFile(sqlite3_file* file) { return Shim(file).real; }
const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *RealFile(file)->pMethods; }

// Closes just the real file. There is nothing to free, as its storage is part of the block SQLite
// allocated for the shim's file.
int Close(sqlite3_file* f) { return RealMethods(f).xClose(RealFile(f)); }

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (int rc = Shim(f).faults->OnCall(Op::kRead)) return rc;
  return RealMethods(f).xRead(RealFile(f), buffer, amount, offset);
}

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (int rc = Shim(f).faults->OnCall(Op::kWrite)) return rc;
  return RealMethods(f).xWrite(RealFile(f), buffer, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = Shim(f).faults->OnCall(Op::kTruncate)) return rc;
  return RealMethods(f).xTruncate(RealFile(f), size);
}

int Sync(sqlite3_file* f, int flags) {
  if (int rc = Shim(f).faults->OnCall(Op::kSync)) return rc;
  return RealMethods(f).xSync(RealFile(f), flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return RealMethods(f).xFileSize(RealFile(f), size);
}

int Lock(sqlite3_file* f, int level) {
  if (int rc = Shim(f).faults->OnCall(Op::kLock)) return rc;
  return RealMethods(f).xLock(RealFile(f), level);
}

// Puts no Op to the faults, unlike Lock, so an injected fault never keeps a lock from being
// released.
int Unlock(sqlite3_file* f, int level) { return RealMethods(f).xUnlock(RealFile(f), level); }

int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealMethods(f).xCheckReservedLock(RealFile(f), out);
}

int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealMethods(f).xFileControl(RealFile(f), op, arg);
}

int SectorSize(sqlite3_file* f) { return RealMethods(f).xSectorSize(RealFile(f)); }

int DeviceCharacteristics(sqlite3_file* f) {
  return RealMethods(f).xDeviceCharacteristics(RealFile(f));
}

int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return RealMethods(f).xShmMap(RealFile(f), page, size, extend, out);
}

// Shared-memory locks, which SQLite uses in WAL mode, do not count as Op::kLock.
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealMethods(f).xShmLock(RealFile(f), offset, n, flags);
}

void ShmBarrier(sqlite3_file* f) { RealMethods(f).xShmBarrier(RealFile(f)); }

int ShmUnmap(sqlite3_file* f, int delete_flag) {
  return RealMethods(f).xShmUnmap(RealFile(f), delete_flag);
}

// Memory-mapped reads would slip past the read counter, so the shim offers none: SQLite then
// reads through xRead.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}

// Fetch hands out no pointers, so there is no mapping to release.
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The leading 3 is the interface version, the one that includes xFetch and xUnfetch. The entries
// are positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kShimMethods = {
    3,           Close,       Read,      Write,    Truncate, Sync,      FileSize,
    Lock,        Unlock,      CheckReservedLock,   FileControl,         SectorSize,
    DeviceCharacteristics,    ShmMap,    ShmLock,  ShmBarrier,          ShmUnmap,
    Fetch,       Unfetch,
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  ShimFile& shim = Shim(file);
  // SQLite calls xClose after a failed open only if pMethods is set. Clearing it first means a
  // refused open is never closed through a real file that was not opened.
  shim.base.pMethods = nullptr;
  // The real file starts right behind the header: with 8-byte pointers the header takes 24 bytes,
  // so it begins at byte 24. Register sizes szOsFile to make room for it.
  shim.real = reinterpret_cast<sqlite3_file*>(&shim + 1);
  shim.faults = StateOf(vfs).faults.get();
  if (int rc = shim.faults->OnCall(Op::kOpen)) return rc;
  // Only the main database is forced to read-only; journals and temporary files keep their flags.
  // For example, 0x106 (main database, read-write, create) becomes 0x101.
  if (shim.faults->read_only() && (flags & SQLITE_OPEN_MAIN_DB)) {
    flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    flags |= SQLITE_OPEN_READONLY;
  }
  int rc = Real(vfs)->xOpen(Real(vfs), name, shim.real, flags, out_flags);
  // Follows the real file even when rc is an error: if it set its methods it expects a close, and
  // SQLite will only send one if the shim has methods too.
  if (shim.real->pMethods) shim.base.pMethods = &kShimMethods;
  return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
  if (int rc = StateOf(vfs).faults->OnCall(Op::kDelete)) return rc;
  return Real(vfs)->xDelete(Real(vfs), name, sync_dir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}

void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Real(vfs)->xDlOpen(Real(vfs), name); }

void DlError(sqlite3_vfs* vfs, int size, char* out) { Real(vfs)->xDlError(Real(vfs), size, out); }

void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}

void DlClose(sqlite3_vfs* vfs, void* handle) { Real(vfs)->xDlClose(Real(vfs), handle); }

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return Real(vfs)->xRandomness(Real(vfs), size, out);
}

int Sleep(sqlite3_vfs* vfs, int microseconds) { return Real(vfs)->xSleep(Real(vfs), microseconds); }

int CurrentTime(sqlite3_vfs* vfs, double* out) { return Real(vfs)->xCurrentTime(Real(vfs), out); }

int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Real(vfs)->xGetLastError(Real(vfs), size, out);
}

int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

}  // namespace

std::unique_ptr<FaultVfs> FaultVfs::Register(std::shared_ptr<StoreFaults> faults) {
  static std::atomic<int> counter{0};
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  // Version 2 is the first with xCurrentTimeInt64, which the shim forwards. Null faults are
  // refused because Open and Delete use them unchecked.
  if (!real || !faults || real->iVersion < 2) return nullptr;

  std::unique_ptr<FaultVfs> vfs(new FaultVfs());
  // The counter gives each VFS in the process its own name, starting with furrow-faults-0, as
  // SQLite looks them up by name.
  vfs->name_ = "furrow-faults-" + std::to_string(counter++);
  vfs->state_ = std::make_unique<State>();
  State& s = *vfs->state_;
  s.real = real;
  s.faults = std::move(faults);
  s.shim.iVersion = 2;
  s.shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
  s.shim.mxPathname = real->mxPathname;
  // SQLite keeps this pointer rather than a copy. It stays good because the FaultVfs lives on the
  // heap and can be neither copied nor moved.
  s.shim.zName = vfs->name_.c_str();
  s.shim.pAppData = &s;
  s.shim.xOpen = Open;
  s.shim.xDelete = Delete;
  s.shim.xAccess = Access;
  s.shim.xFullPathname = FullPathname;
  s.shim.xDlOpen = DlOpen;
  s.shim.xDlError = DlError;
  s.shim.xDlSym = DlSym;
  s.shim.xDlClose = DlClose;
  s.shim.xRandomness = Randomness;
  s.shim.xSleep = Sleep;
  s.shim.xCurrentTime = CurrentTime;
  s.shim.xGetLastError = GetLastError;
  s.shim.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 0 leaves the default VFS as it is, so only connections that ask for this name go through
  // the shim.
  if (sqlite3_vfs_register(&s.shim, 0) != SQLITE_OK) return nullptr;
  return vfs;
}

// Unregistering comes before the members are destroyed, so SQLite's list never points at a freed
// shim or name.
FaultVfs::~FaultVfs() {
  if (state_) sqlite3_vfs_unregister(&state_->shim);
}

}  // namespace furrow
