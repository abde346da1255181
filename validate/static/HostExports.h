// Every name the released hosts' Orbiter.exe exports, decorated in the Microsoft C++ ABI for each
// architecture: the same declarations give the x86 names (2016 and 2024) and the x64 ones (2024).
// Made at build time from the stand-in host's export lists (simhost/windows/msabi/Orbiter-*.def).
#pragma once

#include <span>
#include <string_view>

#include "StaticCheck.h"

namespace validate::static_check {

// Sorted, each name once.
std::span<const std::string_view> HostExportNames(Arch arch);
bool HostExports(Arch arch, std::string_view decoratedName);

}  // namespace validate::static_check
