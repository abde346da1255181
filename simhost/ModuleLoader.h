// Loads a module binary fresh and finds its entry points; unloads it again. Loading runs the
// module's load notification, unloading its unload notification.
#pragma once

#include <string>

#include "../module/host/ModuleInterface.h"

namespace simhost {

struct ModuleExports {
  InitModuleFn initModule = nullptr;
  TimestepFn timestep = nullptr;
  TimestepFn postStep = nullptr;
  ModuleDateFn moduleDate = nullptr;
  ExitModuleFn exitModule = nullptr;
  GetModuleVersionFn getModuleVersion = nullptr;
};

class ModuleLoader {
 public:
  ~ModuleLoader() { Unload(); }

  // False, with `error` saying why, when the binary cannot be loaded or lacks an entry point. The
  // Windows loader accepts a module without ExitModule (exitModule null): only the module's own
  // exit hook calls it.
  bool Load(const std::string& path, std::string& error);
  // Returns whether the binary is gone from the process afterwards.
  bool Unload();

  bool Loaded() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }
  const ModuleExports& Exports() const { return exports_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
  ModuleExports exports_;
};

}  // namespace simhost
