// The module's releases on Windows: its C++ runtime is linked into the DLL and gives memory back
// through the C runtime's free, which it imports from msvcrt.dll. That import is rebound to a
// function that tells the observer (when there is one) and then frees as before; the rebinding
// goes with the module's image when it is unloaded.
#include "support/ModuleReleases.h"

#include "simhost/windows/ImportHook.h"

namespace corvane_test {

namespace {

void (*observer)(void*) = nullptr;
void (*systemFree)(void*) = nullptr;

void ObservedFree(void* block) {
  if (observer != nullptr) observer(block);
  systemFree(block);
}

}  // namespace

void ObserveModuleReleases(simhost::Host& host, void (*newObserver)(void* released)) {
  observer = newObserver;
  const auto module = static_cast<HMODULE>(host.Loader().Handle());
  if (module == nullptr) return;  // nothing loaded, nothing to watch
  void* previous =
      simhost::RebindImport(module, "msvcrt.dll", "free", reinterpret_cast<void*>(&ObservedFree));
  if (previous == nullptr) {
    ADD_FAILURE() << "the module does not import free from msvcrt.dll";
  } else if (previous != reinterpret_cast<void*>(&ObservedFree)) {
    systemFree = reinterpret_cast<void (*)(void*)>(previous);
  }
}

}  // namespace corvane_test
