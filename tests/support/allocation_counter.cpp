/*
 * Puts itself in front of the C and C++ allocation functions, hands the requests on to glibc's
 * allocator and tallies them while a counting window is open. FURROW_COUNT_MALLOC picks the layer
 * that tallies: malloc and its relatives, with operator new counted through the malloc it calls,
 * or operator new itself when AddressSanitizer owns malloc. An AllocationCounter opens the window
 * in its constructor and closes it in its destructor, and both work on the same process-wide
 * atomics that Note() reads.
 */
#include "support/allocation_counter.h"

#include <algorithm>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FURROW_COUNT_MALLOC 0
#else
#define FURROW_COUNT_MALLOC 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> allocations{0};
// FURROW_ALLOC_TRACE=N prints the call stacks of the first N counted allocations to stderr
// (run the program through c++filt, or addr2line, to read them).
int trace_left = 0;
// Set while this thread prints a stack, so that an allocation made by the printing is neither
// counted nor traced again. Being per thread, it leaves other threads' allocations counted.
thread_local bool in_trace = false;

void Trace() {
  in_trace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  const char line[] = "--- counted allocation\n";
  (void)!write(2, line, sizeof line - 1);
  // Writes straight to the descriptor; backtrace_symbols() would malloc its result.
  backtrace_symbols_fd(frames, n, 2);
  in_trace = false;
}

inline void Note() {
  if (!counting.load(std::memory_order_relaxed) || in_trace) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (trace_left > 0) {
    --trace_left;
    Trace();
  }
}

}  // namespace

#if FURROW_COUNT_MALLOC
// glibc's own entry points, which stay reachable when a program defines malloc itself.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Note();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Note();
  void* p = __libc_memalign(alignment, size);
  // posix_memalign reports failure through its return value, and `out` is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace {

void* Allocate(size_t size) {
#if !FURROW_COUNT_MALLOC
  Note();  // with malloc counted, the malloc below counts it
#endif
  // malloc(0) may return null, which would read as out of memory here, so a zero size asks for one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
#if !FURROW_COUNT_MALLOC
  Note();
#endif
  void* p = nullptr;
  // posix_memalign rejects alignments below a pointer's size: with 8-byte pointers, a request for
  // 4 is raised to 8.
  const size_t a = std::max(static_cast<size_t>(alignment), sizeof(void*));
  if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new(size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// All the deletes can share free(), since it also takes blocks from posix_memalign; size and
// alignment are not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace furrow::test {

AllocationCounter::AllocationCounter() {
  if (const char* trace = std::getenv("FURROW_ALLOC_TRACE")) {
    trace_left = std::atoi(trace);
    if (trace_left > 0) {
      void* warm[1];
      // The first backtrace() may load a library and allocate, so it has to come before counting
      // is switched on.
      backtrace(warm, 1);  // loads the unwinder now, outside the count
    }
  }
  // Zeroed before the window opens, so no allocation counted in this window is wiped.
  allocations.store(0);
  counting.store(true);
}
AllocationCounter::~AllocationCounter() { counting.store(false); }
uint64_t AllocationCounter::count() const { return allocations.load(); }
bool AllocationCounter::countsMalloc() { return FURROW_COUNT_MALLOC != 0; }

}  // namespace furrow::test
