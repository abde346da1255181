// Loads a module binary fresh and finds its entry points; unloads it again. Loading runs the
// module's load notification, unloading its unload notification.
#pragma once

#include <string>

#include "../module/host/ModuleInterface.h"
#include "../module/host/OrbiterApi.h"

namespace simhost {

// The host's optional callbacks, all extern "C" cdecl, looked up by name and called when present.
using FocusChangedFn = void (*)(OBJHANDLE newFocus, OBJHANDLE oldFocus);
using TimeAccChangedFn = void (*)(double newWarp, double oldWarp);
using DeleteVesselFn = void (*)(OBJHANDLE vessel);
using PauseFn = void (*)(bool paused);
using OpenRenderViewportFn = void (*)(void* window, DWORD width, DWORD height, BOOL fullscreen);
using CloseRenderViewportFn = void (*)();

// What the host found in the module. Only initModule (or the older opcDLLInit in its place) is
// needed for a module to load; every other entry is null when the module does not export it.
struct ModuleExports {
  InitModuleFn initModule = nullptr;
  TimestepFn timestep = nullptr;  // earlier hosts' step; the 2016 and 2024 hosts never look it up
  TimestepFn preStep = nullptr;
  TimestepFn postStep = nullptr;
  ModuleDateFn moduleDate = nullptr;
  ExitModuleFn exitModule = nullptr;
  GetModuleVersionFn getModuleVersion = nullptr;
  FocusChangedFn focusChanged = nullptr;
  TimeAccChangedFn timeAccChanged = nullptr;
  DeleteVesselFn deleteVessel = nullptr;
  PauseFn pause = nullptr;
  OpenRenderViewportFn openRenderViewport = nullptr;
  CloseRenderViewportFn closeRenderViewport = nullptr;
};

// Finds every entry of ModuleExports with `find(name)`; false when the module has no start
// function (neither InitModule nor opcDLLInit).
template <typename Finder>
bool FindModuleExports(Finder find, ModuleExports& exports) {
  const auto as = [&find]<typename Fn>(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(find(name));
  };
  as(exports.initModule, kInitModuleExport);
  if (exports.initModule == nullptr) as(exports.initModule, "opcDLLInit");
  as(exports.timestep, kTimestepExport);
  as(exports.preStep, "opcPreStep");
  as(exports.postStep, kPostStepExport);
  as(exports.moduleDate, kModuleDateExport);
  as(exports.exitModule, kExitModuleExport);
  as(exports.getModuleVersion, kGetModuleVersionExport);
  as(exports.focusChanged, "opcFocusChanged");
  as(exports.timeAccChanged, "opcTimeAccChanged");
  as(exports.deleteVessel, "opcDeleteVessel");
  as(exports.pause, "opcPause");
  as(exports.openRenderViewport, "opcOpenRenderViewport");
  as(exports.closeRenderViewport, "opcCloseRenderViewport");
  return exports.initModule != nullptr;
}

class ModuleLoader {
 public:
  ~ModuleLoader() { Unload(); }

  // False, with `error` saying why, when the binary cannot be loaded or has no start function
  // (InitModule, or opcDLLInit). Every other export is optional, as in the released hosts.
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
