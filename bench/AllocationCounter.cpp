/*
 * Replaces the C allocation functions and the global operator new and delete for the whole
 * process: each allocating call adds one to a shared atomic counter, then hands the work to glibc.
 * Frees pass through uncounted. Nothing resets the counter, so a caller reads Count() before and
 * after a stretch of code and takes the difference.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <new>

// glibc's own allocator entry points, which these replacements count and pass on to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void __libc_free(void* p);

namespace {
std::atomic<std::uint64_t> allocations{0};

// Calls __libc_malloc, not malloc, which would count the same allocation twice. A size of 0
// becomes 1 because operator new must not return null for an empty request.
void* Counted(std::size_t size) {
  ++allocations;
  return __libc_malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace allocation_counter {
std::uint64_t Count() { return allocations.load(std::memory_order_relaxed); }
}  // namespace allocation_counter

extern "C" void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
// Counts one per call, whether the block grows, shrinks or moves.
extern "C" void* realloc(void* p, std::size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}
extern "C" void free(void* p) { __libc_free(p); }

void* operator new(std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
