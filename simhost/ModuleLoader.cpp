#include "ModuleLoader.h"

#include <dlfcn.h>

#include "CallGuard.h"

namespace simhost {

namespace {

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn == nullptr) error = std::string("the module exports no ") + name;
  return fn != nullptr;
}

}  // namespace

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
  if (!Resolve(handle, kInitModuleExport, exports.initModule, error) ||
      !Resolve(handle, kTimestepExport, exports.timestep, error) ||
      !Resolve(handle, kPostStepExport, exports.postStep, error) ||
      !Resolve(handle, kModuleDateExport, exports.moduleDate, error) ||
      !Resolve(handle, kExitModuleExport, exports.exitModule, error) ||
      !Resolve(handle, kGetModuleVersionExport, exports.getModuleVersion, error)) {
    const ModuleCall call("the module's unload notification");
    dlclose(handle);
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
  void* still = dlopen(path_.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (still == nullptr) return true;
  dlclose(still);
  return false;
}

}  // namespace simhost
