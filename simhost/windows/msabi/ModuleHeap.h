// Where the module's heap blocks go in the Microsoft-ABI host (its tests and the validator's
// child): the module's msvcrt malloc and free imports are rebound (from the host's InitLib, before
// the module starts) to a heap of the host's own. On x64 it lies above 4 GiB: Wine's heap of a
// 64-bit process lies below, where a handler result cut to 32 bits would still name the display.
// And it can be told to fail, to show the module's allocation failures in this build.
#pragma once

#include "module/host/Win32.h"

namespace simhost {

// Rebinds `module`'s malloc and free to the module heap. Call before the module allocates.
void UseModuleHeap(HMODULE module);

// True when `block` lies in the module heap.
bool InModuleHeap(const void* block);

// The next `count` allocations of the module fail (0: none fails).
void FailModuleAllocations(int count);

}  // namespace simhost
