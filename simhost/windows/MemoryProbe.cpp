// Whether the process can read memory, on Windows: asked of the system's map of the address
// space (VirtualQuery) instead of by reading, which would raise the access violation the probe is
// there to foresee.
#include "../MemoryProbe.h"

#include <windows.h>

#include <cstdint>

namespace simhost {

namespace {

bool ReadableProtection(DWORD protect) {
  if ((protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
  return (protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                     PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

}  // namespace

bool Readable(const void* address, std::size_t size) {
  if (size == 0) return true;
  if (address == nullptr) return false;
  auto at = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t end = at + size;
  if (end < at) return false;
  while (at < end) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == 0) return false;
    if (region.State != MEM_COMMIT || !ReadableProtection(region.Protect)) return false;
    at = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

}  // namespace simhost
