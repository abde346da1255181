#include "Host.h"

#include "CallGuard.h"

namespace simhost {

Host& Host::Get() {
  static Host host;
  return host;
}

bool Host::LoadModule(const std::string& path, std::string& error) {
  startedInInitLib_ = false;
  if (!loader_.Load(path, error)) return false;
  if (!startedInInitLib_) {
    const ModuleCall call("InitModule");
    Module().initModule(static_cast<HINSTANCE>(loader_.Handle()));
  }
  return true;
}

void Host::StartModule(HINSTANCE module) {
  // The module's own exports, found as the released hosts find them. A module without InitModule
  // may offer the older opcDLLInit.
  if (beforeModuleStarts != nullptr) beforeModuleStarts(module);
  const auto find = [module](const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(module, name));
  };
  if (auto date = reinterpret_cast<ModuleDateFn>(find(kModuleDateExport))) {
    const ModuleCall call("ModuleDate");
    moduleBuildDate = date();
  }
  if (auto version = reinterpret_cast<GetModuleVersionFn>(find(kGetModuleVersionExport))) {
    const ModuleCall call("GetModuleVersion");
    moduleApiVersion = version();
  }
  auto init = reinterpret_cast<InitModuleFn>(find(kInitModuleExport));
  if (init == nullptr) init = reinterpret_cast<InitModuleFn>(find("opcDLLInit"));
  if (init == nullptr) return;
  inInitLib = true;
  {
    const ModuleCall call("InitModule");
    init(module);
  }
  inInitLib = false;
  startedInInitLib_ = true;
}

bool Host::UnloadModule() {
  displays.CloseAll();
  inputBox.Cancel();  // its callback lives in the module
  const bool gone = loader_.Unload();
  // The host keeps each mode's handler in its table: a mode left registered calls into the
  // unloaded module as soon as a display is opened in it.
  for (const RegisteredMode& mode : displays.Modes()) {
    WouldCrash("the module was unloaded with its mode \"" + mode.name +
               "\" still registered, whose handler the host calls when a display opens in it");
  }
  displays.ForgetModes();
  return gone;
}

void Host::Timestep(double simulationTime, double step) {
  const double mjd = 51544.5 + simulationTime / 86400.0;
  if (stepCallbacks != StepCallbacks::Timestep) {
    const ModuleCall call("opcPostStep");
    Module().postStep(simulationTime, step, mjd);
  }
  if (stepCallbacks != StepCallbacks::PostStep) {
    const ModuleCall call("opcTimestep");
    Module().timestep(simulationTime, step, mjd);
  }
}

std::optional<int> Host::OpenDisplay(std::uint32_t width, std::uint32_t height, OBJHANDLE vessel) {
  // A cockpit display always belongs to a vessel: without one there is nothing to open.
  SimObject* owner = world.LiveVessel(vessel != nullptr ? vessel : world.Focus());
  if (owner == nullptr) return std::nullopt;
  return displays.Open("Corvane", width, height, owner->vessel.get());
}

void Host::WouldHang(const std::string& what) { KeepFault("the host would hang: " + what); }

void Host::WouldCrash(const std::string& what) { KeepFault("the host would crash: " + what); }

void Host::KeepFault(std::string fault) {
  journal.Record("FAULT ", std::string_view(fault));
  if (!fault_) fault_ = std::move(fault);
}

void Host::Reset() {
  if (loader_.Loaded()) UnloadModule();
  displays.Clear();
  inputBox.Cancel();
  world.Clear();
  journal.Clear();
  journal.enabled = true;
  initLibInstance.reset();
  moduleBuildDate.reset();
  moduleApiVersion.reset();
  stepCallbacks = StepCallbacks::PostStep;
  date2IntOverride.reset();
  hiddenExports.clear();
  exportAliases.clear();
  fault_.reset();
}

}  // namespace simhost
