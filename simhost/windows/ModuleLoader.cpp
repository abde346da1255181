// The module loader on Windows: the system loader itself. LoadLibrary runs the DLL's process
// attach, FreeLibrary its process detach, and GetProcAddress finds the exports by name.
#include "../ModuleLoader.h"

#include <string>

namespace simhost {

namespace {

std::string LastErrorText(const std::string& what) {
  return what + " (Windows error " + std::to_string(GetLastError()) + ")";
}

template <typename Fn>
Fn Find(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

bool ModuleLoader::Load(const std::string& path, std::string& error) {
  if (handle_ != nullptr) {
    error = "a module is already loaded";
    return false;
  }
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    error = LastErrorText("cannot load " + path);
    return false;
  }
  ModuleExports exports;
  exports.initModule = Find<InitModuleFn>(module, kInitModuleExport);
  exports.timestep = Find<TimestepFn>(module, kTimestepExport);
  exports.postStep = Find<TimestepFn>(module, kPostStepExport);
  exports.moduleDate = Find<ModuleDateFn>(module, kModuleDateExport);
  exports.getModuleVersion = Find<GetModuleVersionFn>(module, kGetModuleVersionExport);
  // The host never calls ExitModule itself (the module's unload notification does), so a module
  // that exports it under another name, or not at all, still loads.
  exports.exitModule = Find<ExitModuleFn>(module, kExitModuleExport);
  const char* missing = exports.initModule == nullptr         ? kInitModuleExport
                        : exports.timestep == nullptr         ? kTimestepExport
                        : exports.postStep == nullptr         ? kPostStepExport
                        : exports.moduleDate == nullptr       ? kModuleDateExport
                        : exports.getModuleVersion == nullptr ? kGetModuleVersionExport
                                                              : nullptr;
  if (missing != nullptr) {
    FreeLibrary(module);
    error = std::string("the module exports no ") + missing;
    return false;
  }
  handle_ = module;
  path_ = path;
  exports_ = exports;
  return true;
}

bool ModuleLoader::Unload() {
  if (handle_ == nullptr) return true;
  FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
  exports_ = {};
  return GetModuleHandleA(path_.c_str()) == nullptr;
}

}  // namespace simhost
