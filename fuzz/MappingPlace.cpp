/*
 * Fills address space with inaccessible mappings to steer the kernel's next choice. Prepare keeps
 * each probe that lands above the range until one lands exactly on it, then frees that one. The
 * caller must make its own mapping before calling Release, which reopens the higher gaps.
 */
#include "MappingPlace.h"

#include <sys/mman.h>

namespace corvane_fuzz {

namespace {

constexpr int kMostPlaceholders = 256;

void* MapNowhere(void* at, std::size_t size, int flags) {
  void* p = mmap(at, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | flags, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

}  // namespace

bool MappingPlace::Hold(std::uintptr_t at, std::size_t size) {
  Release();
  void* held = MapNowhere(reinterpret_cast<void*>(at), size, MAP_FIXED_NOREPLACE);
  if (held == nullptr) return false;
  held_ = {held, size};
  return true;
}

bool MappingPlace::Prepare(std::uintptr_t at, std::size_t size) {
  Release();
  for (int n = 0; n < kMostPlaceholders; ++n) {
    void* probe = MapNowhere(nullptr, size, 0);
    if (probe == nullptr) break;
    const auto p = reinterpret_cast<std::uintptr_t>(probe);
    if (p == at) {
      munmap(probe, size);
      return true;
    }
    if (p < at) {  // everything above is taken and the range was passed: it is not free
      munmap(probe, size);
      break;
    }
    if (p < at + size) {
      // The gap holding the range reaches above it: take only the part above the range.
      munmap(probe, size);
      // With the range 0x5000 to 0x8000 and a probe at 0x6000, the probe ended at 0x9000, so
      // 0x1000 bytes from 0x8000 are taken and the next probe can land at 0x5000.
      const std::size_t above = p + size - (at + size);
      void* top = MapNowhere(reinterpret_cast<void*>(at + size), above, MAP_FIXED_NOREPLACE);
      if (top == nullptr) break;
      placeholders_.push_back({top, above});
    } else {
      placeholders_.push_back({probe, size});
    }
  }
  Release();
  return false;
}

void MappingPlace::Release() {
  for (const Placeholder& placeholder : placeholders_) munmap(placeholder.at, placeholder.size);
  placeholders_.clear();
  if (held_.at != nullptr) munmap(held_.at, held_.size);
  held_ = {nullptr, 0};
}

}  // namespace corvane_fuzz
