// Where the module binary is and whether it is in this process: the platform loader's business,
// so each platform has its own definition (ModuleBinaryPosix.cpp; tests/windows/ModuleBinary.cpp).
#pragma once

#include <string>

namespace corvane_test {

// The module binary the cases load.
std::string ModuleBinaryPath();

// True when the binary at `path` is loaded in this process.
bool ModuleBinaryInProcess(const std::string& path);

}  // namespace corvane_test
