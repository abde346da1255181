// Whether the process can read memory at an address, asked of the system (VirtualQuery) rather
// than by reading it: the Sketchpad of the host reads what a module points it at.
#include "../../MemoryProbe.h"

#include <windows.h>

namespace simhost {

namespace {

bool ReadableRegion(const MEMORY_BASIC_INFORMATION& region) {
  if (region.State != MEM_COMMIT) return false;
  if ((region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0) return false;
  return (region.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) != 0;
}

}  // namespace

bool Readable(const void* address, std::size_t size) {
  if (size == 0) return true;
  if (address == nullptr) return false;
  const auto* from = static_cast<const char*>(address);
  const char* const end = from + size;
  if (end < from) return false;  // wraps round the address space
  while (from < end) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(from, &region, sizeof region) == 0 || !ReadableRegion(region)) return false;
    from = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

std::optional<std::string> ReadableText(const char* address, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < limit; ++i) {
    if (!Readable(address + i, 1)) return std::nullopt;
    if (address[i] == '\0') return text;
    text.push_back(address[i]);
  }
  return std::nullopt;
}

}  // namespace simhost
