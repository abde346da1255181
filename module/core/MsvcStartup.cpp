// The DLL's entry point in the Microsoft-ABI build, which links no C runtime start-up: it runs the
// C++ dynamic initialisers (the .CRT$XC* table, between the markers below) before DllMain sees
// process attach, and the functions registered with atexit after DllMain has seen process detach.
// The initialisers are the compiler's (a table of pointers to imported member functions is
// initialised at run time in this ABI); the module registers nothing with atexit itself.
#if defined(_MSC_VER)

#include "DllEntry.h"

namespace {

using Initialiser = void (*)();
using ExitFunction = void (*)();

// The linker sorts the .CRT$XC sections by name: XCA, then the compiler's XCU, then XCZ.
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) const Initialiser initialisersBegin = nullptr;
__declspec(allocate(".CRT$XCZ")) const Initialiser initialisersEnd = nullptr;

constexpr int kExitFunctions = 32;
ExitFunction exitFunctions[kExitFunctions];
int exitCount;

void RunInitialisers() {
  // volatile: the markers' own values are null, and the compiler must not fold the walk away.
  for (const Initialiser* volatile p = &initialisersBegin + 1; p < &initialisersEnd; ++p) {
    if (*p != nullptr) (*p)();
  }
}

void RunExitFunctions() {
  while (exitCount > 0) exitFunctions[--exitCount]();
}

}  // namespace

// Registers a function to run at unload; in reverse order of registration, as C's atexit. Fails
// (non-zero) when the fixed table is full.
extern "C" int atexit(ExitFunction function) {
  if (exitCount == kExitFunctions) return 1;
  exitFunctions[exitCount++] = function;
  return 0;
}

extern "C" BOOL WINAPI CorvaneDllStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) RunInitialisers();
  const BOOL result = DllMain(instance, reason, reserved);
  if (reason == DLL_PROCESS_DETACH) RunExitFunctions();
  return result;
}

#endif
