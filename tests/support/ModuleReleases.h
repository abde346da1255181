// Watching the memory that the loaded module releases. How is the platform's business: on ELF
// systems the process's replaced operator delete (Allocations.h) sees the module's releases too;
// on Windows the module carries its own runtime, and its import of the C runtime's free is
// rebound (tests/windows/ModuleReleases.cpp).
#pragma once

#include <gtest/gtest.h>

#include "simhost/Host.h"

namespace corvane_test {

// Calls `observer` with each block that the module loaded in `host` releases from now on, until
// the module is unloaded or this is called again with null.
void ObserveModuleReleases(simhost::Host& host, void (*observer)(void* released));

}  // namespace corvane_test
