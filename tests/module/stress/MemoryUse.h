// How much memory this process holds, read in ways that work with and without AddressSanitizer.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane_stress {

struct MemoryUse {
  std::size_t heapBytes = 0;      // bytes allocated and not yet freed, as the allocator counts them
  std::size_t residentBytes = 0;  // resident set size
  std::size_t mappings = 0;       // regions mapped into the address space
};

MemoryUse MeasureMemory();

// Regions of the address space mapped from the file at `path`.
std::size_t MappingsOf(std::string_view path);

// With AddressSanitizer, freed memory waits in a quarantine that grows to a fixed size, so the
// resident set grows however flat the program's use is; only the allocator's count is meaningful.
bool ResidentSizeIsMeaningful();

}  // namespace corvane_stress
