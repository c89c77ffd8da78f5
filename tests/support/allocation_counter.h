#pragma once
// Counts heap allocations made by this process while counting is on: every operator new and,
// outside sanitizer builds (whose runtime owns malloc), every malloc, calloc, realloc and
// aligned allocation too. Linking this in replaces the global allocation functions of the
// whole test program; they forward to the C library's allocator.
#include <cstdint>

namespace furrow::test {

class AllocationCounter {
 public:
  AllocationCounter();   // starts counting (counters do not nest)
  ~AllocationCounter();  // stops
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations since construction, on any thread.
  uint64_t count() const;
  // Whether plain malloc calls are counted in this build (not under the sanitizers).
  static bool countsMalloc();
};

}  // namespace furrow::test
