/*
 * Maps a module into the process and keeps its handle, path and entry points once a start function
 * is found. Unloading clears the handle and entries, then asks the loader whether the binary
 * really left.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>

#include "CallGuard.h"

namespace simhost {

bool ModuleLoader::Load(const std::string& path, std::string& error) {
  if (handle_ != nullptr) {
    error = "a module is already loaded";
    return false;
  }
  // RTLD_NOW: every host operation the module needs must be there before it runs.
  void* handle = nullptr;
  {
    const ModuleCall call("the module's load notification");
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot load " + path;
    return false;
  }
  ModuleExports exports;
  if (!FindModuleExports([handle](const char* name) { return dlsym(handle, name); }, exports)) {
    const ModuleCall call("the module's unload notification");
    dlclose(handle);
    error = std::string("the module exports no ") + kInitModuleExport + " (nor opcDLLInit)";
    return false;
  }
  handle_ = handle;
  path_ = path;
  exports_ = exports;
  return true;
}

bool ModuleLoader::Unload() {
  if (handle_ == nullptr) return true;
  {
    const ModuleCall call("the module's unload notification");
    dlclose(handle_);
  }
  handle_ = nullptr;
  exports_ = {};
  // RTLD_NOLOAD gives a handle only while the binary is still mapped. That handle is itself a
  // reference, so it is closed again before false is returned.
  void* still = dlopen(path_.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (still == nullptr) return true;
  dlclose(still);
  return false;
}

}  // namespace simhost
