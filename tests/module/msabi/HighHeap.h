// Where the module's heap blocks go in the Microsoft-ABI tier. Wine's heap of a 64-bit process
// lies below 4 GiB, so a handler result cut to 32 bits would still name the display; the module's
// malloc and free imports are rebound to a heap above 4 GiB (on x64), so that it would not.
#pragma once

#include "module/host/Win32.h"

namespace corvane_test {

// Rebinds `module`'s msvcrt malloc and free to the high heap (x64; nothing on x86). Call before
// the module allocates, that is from the host's InitLib.
void PlaceModuleHeapHigh(HMODULE module);

// True when `block` lies in the high heap.
bool InHighHeap(const void* block);

}  // namespace corvane_test
