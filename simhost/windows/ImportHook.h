// Rebinding one import of a loaded module: the host places the module's heap where it wants it
// (ModuleHeap), and a test can watch the module's calls into a system DLL (its heap releases, say)
// while they still reach the system.
#pragma once

#include "module/host/Win32.h"

namespace simhost {

// Points the module's import-address-table entry for `function` of `dll` (matched without regard
// to case) at `replacement` and returns what it pointed at before, or null when the module does
// not import that function by name. Call again with the returned pointer to undo it.
void* RebindImport(HMODULE module, const char* dll, const char* function, void* replacement);

}  // namespace simhost
