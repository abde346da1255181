// The stand-in host: one per process, as there is one Orbiter. It offers every host operation the
// module calls (the free functions are the host's exports and go through this object), and lets a
// test or a program set up the world, load the module, open displays and drive them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Displays.h"
#include "InputBox.h"
#include "Journal.h"
#include "ModuleLoader.h"
#include "SketchpadHost.h"
#include "World.h"

namespace simhost {

class Host {
 public:
  static Host& Get();

  World world;
  Displays displays;
  InputBox inputBox;
  Journal journal;

  // What the module handed to InitLib at its load notification.
  std::optional<HINSTANCE> initLibInstance;
  // As the released hosts do: InitLib looks up the module's ModuleDate, GetModuleVersion and
  // InitModule and calls InitModule right there, inside the module's DllMain. Off, the host calls
  // InitModule once the binary has loaded.
  bool startsModuleInInitLib = false;
  bool inInitLib = false;  // while InitLib starts the module
  // Called by InitLib with the module's instance before it starts the module, when set: the
  // moment a host can look at (or rebind) the module's imports before the module runs.
  void (*beforeModuleStarts)(HINSTANCE module) = nullptr;
  // What InitLib logged of the module: "Build <ModuleDate>" and "API <GetModuleVersion>".
  std::optional<std::string> moduleBuildDate;
  std::optional<int> moduleApiVersion;

  // Which of the module's time step callbacks Timestep calls: opcPreStep and opcPostStep, as the
  // 2016 and 2024 hosts do, opcTimestep, as earlier hosts did, or all three (a host the module
  // must not record twice a step for). Each only when the module exports it.
  enum class StepCallbacks { PostStep, Timestep, Both };
  StepCallbacks stepCallbacks = StepCallbacks::PostStep;
  // The release the stand-in is, where 2016 and 2024 differ: the 2024 host logs the older
  // oapiRegisterMFDMode(MFDMODESPEC&) as obsolete, once, and an MFD2 is painted with the
  // release's own Sketchpad, whose slots differ from 13 on. A pilot runs one host, so this is
  // the one choice of both.
  enum class Release { Orbiter2016, Orbiter2024 };
  Release release = Release::Orbiter2024;
  // The slot order of the Sketchpad the release paints an MFD2 with.
  SketchpadRelease SketchpadLayout() const {
    return release == Release::Orbiter2016 ? SketchpadRelease::R2016 : SketchpadRelease::R2024;
  }
  // The lines the host writes to its own log (Orbiter.log), in the stand-in's words.
  std::vector<std::string> log;
  // The module registered a mode with the older MFDMODESPEC: the 2024 host logs it, once a run.
  void OlderRegistrationUsed();

  // Date2Int answers this instead of the decoded date when set.
  std::optional<int> date2IntOverride;
  // The module's own-export lookup (GetProcAddress) fails for these names ...
  std::set<std::string, std::less<>> hiddenExports;
  // ... and finds the export named by the value for these names.
  std::map<std::string, std::string, std::less<>> exportAliases;

  // Loads the module and starts it (InitModule), as the host does at start. False, with `error`,
  // when the binary cannot be loaded.
  bool LoadModule(const std::string& path, std::string& error);
  // InitLib's part when startsModuleInInitLib: looks up and calls the module's exports.
  void StartModule(HINSTANCE module);
  // Closes every display, then unloads the module (its unload notification runs). Modes the
  // module left registered can no longer be opened. Returns whether the binary left the process.
  bool UnloadModule();
  ModuleLoader& Loader() { return loader_; }
  const ModuleExports& Module() const { return loader_.Exports(); }

  // One time step: opcPreStep, then opcPostStep with the time after the step; nothing while the
  // simulation is paused, as the hosts call neither then.
  void Timestep(double simulationTime, double step = 0.0);

  // The simulation's events, as the host tells a module of them (each callback only when the
  // module exports it). Pause also stops Timestep from calling the module until resumed.
  void Pause(bool paused);
  bool Paused() const { return paused_; }
  void ChangeTimeAcceleration(double warp);
  double TimeAcceleration() const { return warp_; }
  // The render window's opening and closing at the start and end of a session.
  void OpenRenderViewport(DWORD width, DWORD height);
  void CloseRenderViewport();

  // Opens a display in the registered mode named `mode`. Without a vessel it is a cockpit
  // display, which the host always makes for the focus vessel; with one it is a display in an
  // external window, made for that vessel, which a focus switch leaves open. Nothing opens
  // without a live vessel to belong to, or when the module gives no display object.
  std::optional<int> OpenDisplay(std::string_view mode, std::uint32_t width, std::uint32_t height,
                                 OBJHANDLE vessel = nullptr);
  // The same in the first mode the module registered (of those still registered), as a pilot
  // opens a module's only mode; nothing when none is.
  std::optional<int> OpenDisplay(std::uint32_t width, std::uint32_t height,
                                 OBJHANDLE vessel = nullptr);
  // The same in the mode whose registration returned `modeId`.
  std::optional<int> OpenDisplayOfMode(int modeId, std::uint32_t width, std::uint32_t height,
                                       OBJHANDLE vessel = nullptr);

  // Moves the focus to `vessel` as the host does: the cockpit is reset, every cockpit display
  // closed and opened again in its last mode for the new focus (Displays::ReopenCockpit), the
  // displays in external windows are only told, and then the module (opcFocusChanged, with the
  // new and the previous focus). Nothing happens when `vessel` is no live vessel
  // or has the focus already. Returns the ids of the cockpit displays closed and opened again.
  std::vector<int> SwitchFocus(OBJHANDLE vessel);
  // The vessel leaves the world, the module told first (opcDeleteVessel) while it still exists;
  // when it had the focus, the focus moves on (World::Remove) and the cockpit is reset for the
  // new focus as at any focus switch. Returns the displays reopened.
  std::vector<int> RemoveVessel(OBJHANDLE vessel);

  // Where the released host would hang for good or crash, the stand-in goes on (it never loops
  // or crashes itself) and keeps the first such fault: "the host would hang: ..." or "the host
  // would crash: ...". Every test fails on it and every program stops on it.
  void WouldHang(const std::string& what);
  void WouldCrash(const std::string& what);
  const std::optional<std::string>& Fault() const { return fault_; }
  void ClearFault() { fault_.reset(); }

  // Back to an empty world with nothing loaded and every setting at its default.
  void Reset();

 private:
  Host() = default;
  void KeepFault(std::string fault);

  ModuleLoader loader_;
  bool startedInInitLib_ = false;
  bool olderRegistrationLogged_ = false;
  void TellFocusChanged(OBJHANDLE focus, OBJHANDLE old);
  bool paused_ = false;
  double warp_ = 1.0;
  std::optional<std::string> fault_;
};

}  // namespace simhost
