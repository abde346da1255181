// The module loader on Windows: the system loader itself. LoadLibrary runs the DLL's process
// attach, FreeLibrary its process detach, and GetProcAddress finds the exports by name.
#include "../ModuleLoader.h"

#include <string>

namespace simhost {

namespace {

std::string LastErrorText(const std::string& what) {
  return what + " (Windows error " + std::to_string(GetLastError()) + ")";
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
  const auto find = [module](const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
  };
  if (!FindModuleExports(find, exports)) {
    FreeLibrary(module);
    error = std::string("the module exports no ") + kInitModuleExport + " (nor opcDLLInit)";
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
