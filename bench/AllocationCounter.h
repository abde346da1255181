// Counts heap allocations in this process: malloc, calloc, realloc and every operator new go
// through here, so allocations by the module, the C library or anything else are seen.
#pragma once

#include <cstdint>

namespace allocation_counter {

std::uint64_t Count();

}  // namespace allocation_counter
