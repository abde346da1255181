// What a DLL a module needs is on a pilot's machine: Windows' own, the host itself, a Visual C++
// runtime that comes only with Microsoft's redistributable, a debug runtime no pilot has, or
// something the module must bring along.
#pragma once

#include <string>
#include <string_view>

#include "StaticCheck.h"

namespace validate::static_check {

enum class LibraryKind {
  kHost,              // Orbiter.exe
  kWindows,           // on every Windows the hosts run on
  kVisualCppRuntime,  // the Visual C++ runtime: a redistributable a pilot may lack
  kUniversalCrt,      // the UCRT: Windows 10 on, before that a redistributable or an update
  kDebugRuntime,      // a Visual C++ debug runtime: only where Visual Studio is installed
  kOther,             // neither Windows nor the host provides it
};

struct LibraryClass {
  LibraryKind kind = LibraryKind::kOther;
  std::string provider;  // what installs it, for the runtimes ("the Visual C++ 2015-2022
                         // Redistributable (x86)")
};

LibraryClass ClassifyLibrary(std::string_view dll, Arch arch);

}  // namespace validate::static_check
