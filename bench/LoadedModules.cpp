/*
 * Loads the module and the empty baseline, looks up their entry points and opens one display
 * through the handler the module registered. The binaries are never closed, so the stored pointers
 * stay valid until the process ends.
 */
#include "LoadedModules.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "ConstantHost.h"

namespace corvane_bench {

namespace {

void* Open(const char* path) {
  // RTLD_NOW binds every function at load, so a missing one fails here and no lazy binding falls
  // inside a timed call.
  void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    std::exit(1);
  }
  return handle;
}

template <typename Fn>
Fn Find(void* handle, const char* name) {
  auto fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn == nullptr) {
    std::fprintf(stderr, "no export %s\n", name);
    std::exit(1);
  }
  return fn;
}

LoadedModules Load() {
  LoadedModules loaded;
  void* module = Open(CORVANE_MODULE_PATH);
  Find<InitModuleFn>(module, kInitModuleExport)(static_cast<HINSTANCE>(module));
  loaded.timestep = Find<TimestepFn>(module, kTimestepExport);
  loaded.postStep = Find<TimestepFn>(module, kPostStepExport);
  loaded.emptyTimestep = Find<TimestepFn>(Open(CORVANE_EMPTY_MODULE_PATH), "EmptyTimestep");

  // Read only after InitModule has run, since that call registers the mode.
  const MFDMessageProc handler = constant_host::RegisteredHandler();
  if (handler == nullptr) {
    std::fprintf(stderr, "the module registered no display mode\n");
    std::exit(1);
  }
  // Packs two 16-bit sizes of 256 into one word: 256 + 256 * 65536 = 16777472.
  const std::uint32_t wparam = 256u | (256u << 16);
  loaded.display = reinterpret_cast<MFD*>(handler(
      OAPI_MSG_MFD_OPENED, 0, wparam, reinterpret_cast<LPARAM>(constant_host::VesselInterface())));
  return loaded;
}

}  // namespace

const LoadedModules& Modules() {
  static const LoadedModules loaded = Load();
  return loaded;
}

}  // namespace corvane_bench
