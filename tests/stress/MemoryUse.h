// How much memory this process holds, read in ways that work with and without AddressSanitizer.
#pragma once

#include <cstddef>

namespace corvane_stress {

struct MemoryUse {
  std::size_t heapBytes = 0;      // bytes allocated and not yet freed, as the allocator counts them
  std::size_t residentBytes = 0;  // resident set size
  std::size_t mappings = 0;       // regions mapped into the address space
};

MemoryUse MeasureMemory();

// With AddressSanitizer, freed memory waits in a quarantine that grows to a fixed size, so the
// resident set grows however flat the program's use is; only the allocator's count is meaningful.
bool ResidentSizeIsMeaningful();

}  // namespace corvane_stress
