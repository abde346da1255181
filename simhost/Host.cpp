/*
 * Drives a plug-in module through its life as the simulator would: loading and starting it,
 * stepping time, telling it of pauses, focus changes and removed vessels, and unloading it. Calls
 * into the module's exports are made under a ModuleCall naming the export, and optional callbacks
 * are skipped when the module has none. Displays, world, journal and fault record are shared state
 * of the one Host, so Reset has to bring them back between runs. Display work is handed to
 * `displays`, with vessels first resolved through `world`.
 */
#include "Host.h"

#include "CallGuard.h"

namespace simhost {

// Built on the first call and shared from then on, so the free functions standing in for Windows
// calls reach the same state.
Host& Host::Get() {
  static Host host;
  return host;
}

bool Host::LoadModule(const std::string& path, std::string& error) {
  // Cleared before loading because StartModule may run inside Load and set it. Only when it is
  // still false afterwards is InitModule called here, so a module is not initialised twice.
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
  // Goes through this process's GetProcAddress, so hidden and aliased exports affect the start
  // too: with InitModule hidden, opcDLLInit is tried.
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
  // Leaves startedInInitLib_ false, so LoadModule makes the InitModule call itself.
  if (init == nullptr) return;
  // True only while the module's init function runs, which tells registrations made in there from
  // later ones.
  inInitLib = true;
  {
    const ModuleCall call("InitModule");
    init(module);
  }
  inInitLib = false;
  startedInInitLib_ = true;
}

bool Host::UnloadModule() {
  // Has to precede the unload: closing a display calls its mode's handler and the object's
  // destructor, both code of the module.
  displays.CloseAll();
  inputBox.Cancel();  // its callback lives in the module
  const bool gone = loader_.Unload();
  // The host keeps each mode's handler in its table: a mode left registered calls into the
  // unloaded module as soon as a display is opened in it.
  for (const RegisteredMode& mode : displays.Modes()) {
    // Only records the fault and goes on, so each leftover mode appears in the journal.
    WouldCrash("the module was unloaded with its mode \"" + mode.name +
               "\" still registered, whose handler the host calls when a display opens in it");
  }
  displays.ForgetModes();
  return gone;
}

void Host::Timestep(double simulationTime, double step) {
  if (paused_) return;
  // Days advance by t / 86400: t = 43200 gives 51544.5 + 0.5 = 51545.0.
  const auto mjdAt = [](double t) { return 51544.5 + t / 86400.0; };
  const double mjd = mjdAt(simulationTime);
  const ModuleExports& module = Module();
  // Timestep selects opcTimestep alone and PostStep the pre/post pair; any other value passes both
  // tests and gets all three. With simulationTime 10 and step 0.5, opcPreStep is given 9.5 and
  // opcPostStep 10.
  if (stepCallbacks != StepCallbacks::Timestep) {
    // The pre-step comes before the state update, so it sees the time before the step.
    const double before = simulationTime - step;
    if (module.preStep != nullptr) {
      const ModuleCall call("opcPreStep");
      module.preStep(before, step, mjdAt(before));
    }
    if (module.postStep != nullptr) {
      const ModuleCall call("opcPostStep");
      module.postStep(simulationTime, step, mjd);
    }
  }
  if (stepCallbacks != StepCallbacks::PostStep && module.timestep != nullptr) {
    const ModuleCall call("opcTimestep");
    module.timestep(simulationTime, step, mjd);
  }
}

void Host::Pause(bool paused) {
  // The module hears of changes only; repeating the current state is neither journalled nor passed
  // on.
  if (paused == paused_) return;
  paused_ = paused;
  journal.Record("opcPause(", paused ? "true" : "false", ")");
  if (Module().pause != nullptr) {
    const ModuleCall call("opcPause");
    Module().pause(paused);
  }
}

void Host::ChangeTimeAcceleration(double warp) {
  const double old = warp_;
  // Stored before the callback, which gets the new factor first and the old one second.
  warp_ = warp;
  journal.Record("opcTimeAccChanged(", Number{warp}, ", ", Number{old}, ")");
  if (Module().timeAccChanged != nullptr) {
    const ModuleCall call("opcTimeAccChanged");
    Module().timeAccChanged(warp, old);
  }
}

void Host::TellFocusChanged(OBJHANDLE focus, OBJHANDLE old) {
  journal.Record("opcFocusChanged(", HexOf{focus}, ", ", HexOf{old}, ")");
  if (Module().focusChanged != nullptr) {
    const ModuleCall call("opcFocusChanged");
    Module().focusChanged(focus, old);
  }
}

void Host::OpenRenderViewport(DWORD width, DWORD height) {
  journal.Record("opcOpenRenderViewport(", width, ", ", height, ")");
  // No window of the host's own: a handle the module can only pass on.
  static char window;
  if (Module().openRenderViewport != nullptr) {
    const ModuleCall call("opcOpenRenderViewport");
    Module().openRenderViewport(&window, width, height, FALSE);
  }
}

void Host::CloseRenderViewport() {
  journal.Record("opcCloseRenderViewport()");
  if (Module().closeRenderViewport != nullptr) {
    const ModuleCall call("opcCloseRenderViewport");
    Module().closeRenderViewport();
  }
}

std::optional<int> Host::OpenDisplay(std::uint32_t width, std::uint32_t height, OBJHANDLE vessel) {
  const std::vector<RegisteredMode>& modes = displays.Modes();
  if (modes.empty()) return std::nullopt;
  const std::string mode = modes.front().name;  // the list may change while the display opens
  return OpenDisplay(mode, width, height, vessel);
}

std::optional<int> Host::OpenDisplay(std::string_view mode, std::uint32_t width,
                                     std::uint32_t height, OBJHANDLE vessel) {
  // A cockpit display always belongs to a vessel: without one there is nothing to open.
  SimObject* owner = world.LiveVessel(vessel != nullptr ? vessel : world.Focus());
  if (owner == nullptr) return std::nullopt;
  // Naming a vessel makes the display an external window, which a focus switch leaves open.
  // Without one it is a cockpit display of the focus vessel and is reopened at each switch.
  return displays.Open(mode, width, height, owner->vessel.get(), vessel != nullptr);
}

std::vector<int> Host::SwitchFocus(OBJHANDLE vessel) {
  SimObject* focus = world.LiveVessel(vessel);
  const OBJHANDLE old = world.Focus();
  if (focus == nullptr || vessel == old) return {};
  // The focus moves before the displays reopen, so module code run by the reopening already finds
  // the new vessel in focus. opcFocusChanged follows once they are open.
  world.SetFocus(vessel);
  journal.Record("focus switch to ", std::string_view(focus->name));
  std::vector<int> reopened = displays.ReopenCockpit(focus->vessel.get());
  TellFocusChanged(vessel, old);
  return reopened;
}

std::vector<int> Host::RemoveVessel(OBJHANDLE vessel) {
  // Modules are told while the vessel still exists.
  journal.Record("opcDeleteVessel(", HexOf{vessel}, ")");
  if (Module().deleteVessel != nullptr) {
    const ModuleCall call("opcDeleteVessel");
    Module().deleteVessel(vessel);
  }
  // Read after the callback, so that the comparison below sees only a focus change made by the
  // removal itself.
  const OBJHANDLE focus = world.Focus();
  world.Remove(vessel);
  SimObject* next = world.LiveVessel(world.Focus());
  // Displays are reopened only if the removed vessel's loss moved the focus to another live one.
  if (world.Focus() == focus || next == nullptr) return {};
  journal.Record("focus switch to ", std::string_view(next->name));
  std::vector<int> reopened = displays.ReopenCockpit(next->vessel.get());
  TellFocusChanged(world.Focus(), focus);
  return reopened;
}

void Host::OlderRegistrationUsed() {
  // Logged once until the next Reset, however many modes register this way, and only for the 2024
  // release.
  if (release != Release::Orbiter2024 || olderRegistrationLogged_) return;
  olderRegistrationLogged_ = true;
  log.emplace_back("obsolete function used: oapiRegisterMFDMode(MFDMODESPEC&)");
}

std::optional<int> Host::OpenDisplayOfMode(int modeId, std::uint32_t width, std::uint32_t height,
                                           OBJHANDLE vessel) {
  for (const RegisteredMode& mode : displays.Modes()) {
    if (mode.id == modeId) return OpenDisplay(mode.name, width, height, vessel);
  }
  return std::nullopt;
}

void Host::WouldHang(const std::string& what) { KeepFault("the host would hang: " + what); }

void Host::WouldCrash(const std::string& what) { KeepFault("the host would crash: " + what); }

void Host::KeepFault(std::string fault) {
  journal.Record("FAULT ", std::string_view(fault));
  // The first fault is kept, since later ones may merely follow from it; those remain in the
  // journal.
  if (!fault_) fault_ = std::move(fault);
}

void Host::Reset() {
  // Unloading comes first, while the world still holds the vessels that the closing displays refer
  // to. What it writes to the journal, and any fault it raises, is wiped by the steps below.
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
  paused_ = false;
  warp_ = 1.0;
  date2IntOverride.reset();
  release = Release::Orbiter2024;
  log.clear();
  olderRegistrationLogged_ = false;
  hiddenExports.clear();
  exportAliases.clear();
  fault_.reset();
}

}  // namespace simhost
