// On ELF systems the loader has no DLL entry function: the module's constructor and destructor
// run at load and unload and hand DllMain the module's own handle, as the Windows loader would.
#if !defined(_WIN32)

#include <dlfcn.h>

#include "DllEntry.h"

namespace {

HINSTANCE moduleInstance;

// The loader's handle of this very module. Opening it again by its own path only looks it up
// (RTLD_NOLOAD); the reference taken is given back at once.
HINSTANCE OwnInstance() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&OwnInstance), &info) == 0) return nullptr;
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return static_cast<HINSTANCE>(handle);
}

__attribute__((constructor)) void OnLoad() {
  moduleInstance = OwnInstance();
  DllMain(moduleInstance, DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void OnUnload() {
  DllMain(moduleInstance, DLL_PROCESS_DETACH, nullptr);
}

}  // namespace

#endif
