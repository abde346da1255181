#include "Allocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ASAN 1
#endif

#if defined(CORVANE_ASAN)
// From the sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

std::atomic<std::size_t> count{0};
std::atomic<long> live{0};
std::atomic<long> mallocs{0};
std::atomic<int> nothrowRequests{0};
std::atomic<int> failAt{0};  // request number that fails first; 0 = none
std::atomic<bool> failPersistent{false};
std::atomic<void (*)(void*)> releaseObserver{nullptr};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) {
    ++count;
    ++live;
  }
  return p;
}

// The module's live allocations, by address; a handful at most. Kept complemented, so that the
// table is no reference to them: a leak stays visible to LeakSanitizer and valgrind.
constexpr int kTrackedSlots = 64;
std::atomic<std::uintptr_t> nothrowLive[kTrackedSlots];
std::atomic<int> slotsInUse{0};  // no slot at or past this has ever held an address
std::uintptr_t Disguised(void* p) { return ~reinterpret_cast<std::uintptr_t>(p); }
constexpr std::uintptr_t kEmptySlot = 0;  // no address disguises to 0

void* AllocateNothrow(std::size_t size) {
  const int request = ++nothrowRequests;
  const int first = failAt.load();
  if (first != 0 && (request == first || (failPersistent && request > first))) return nullptr;
  void* p = Allocate(size);
  for (int i = 0; p != nullptr && i < kTrackedSlots; ++i) {
    std::uintptr_t empty = kEmptySlot;
    if (nothrowLive[i].compare_exchange_strong(empty, Disguised(p))) {
      for (int used = slotsInUse; used <= i && !slotsInUse.compare_exchange_weak(used, i + 1);) {
      }
      break;
    }
  }
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  if (auto observer = releaseObserver.load()) observer(p);
  // Most releases are not the module's: only the slots ever used are looked at, and a plain load
  // first keeps them from a locked exchange per slot.
  const std::uintptr_t disguised = Disguised(p);
  const int used = slotsInUse;
  for (int i = 0; i < used; ++i) {
    std::uintptr_t expected = disguised;
    if (nothrowLive[i].load(std::memory_order_relaxed) == disguised &&
        nothrowLive[i].compare_exchange_strong(expected, kEmptySlot)) {
      break;
    }
  }
  --live;
  std::free(p);
}

#if defined(CORVANE_ASAN)
void OnMalloc(const volatile void*, std::size_t) { ++mallocs; }
void OnFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
#endif

}  // namespace

namespace allocations {

std::size_t Count() { return count; }
long Live() { return live; }
void Reset() {
  count = 0;
  live = 0;
  mallocs = 0;
  nothrowRequests = 0;
}
void FailNothrowAt(int nth, bool persistent) {
  failPersistent = persistent;
  failAt = nothrowRequests + nth;
}
void StopFailing() { failAt = 0; }
int NothrowRequests() { return nothrowRequests; }
int LiveNothrow() {
  int n = 0;
  const int used = slotsInUse;
  for (int i = 0; i < used; ++i) n += nothrowLive[i].load() != kEmptySlot ? 1 : 0;
  return n;
}
void ObserveReleases(void (*observer)(void*)) { releaseObserver = observer; }
long MallocCount() {
#if defined(CORVANE_ASAN)
  return hooksInstalled != 0 ? mallocs.load() : -1;
#else
  return -1;
#endif
}

}  // namespace allocations

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
