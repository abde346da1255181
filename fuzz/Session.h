// One fuzz input's run: the stand-in host with the module loaded, driven one host event at a
// time. Each event is carried out on the host, folded into the expected state, and followed by
// the invariant checks. Indices into displays, vessels and names are taken modulo what exists,
// so any number picks something; an event that has nothing to act on does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Expected.h"
#include "Readings.h"
#include "simhost/Host.h"

namespace corvane_fuzz {

class Session {
 public:
  // Maps the module binary into the process and captures its state as the load left it. Called
  // once before the first input, so that libFuzzer sees the module's coverage counters from the
  // start, and again by a reload.
  static void MapModule(const std::string& modulePath);

  // Starts the mapped module afresh (its load state written back, then InitModule) in a fresh
  // world; the end stops it again as an unload would.
  explicit Session(std::string modulePath);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Timestep(double simulationTime);
  // `count` steps of `step` seconds each from `clock`, which is moved on.
  void Steps(int count, double step, double& clock);
  // A time step of 5 s for each sample of `run`, the target's readings set to the run's before
  // each (and its atmosphere to the first body's, should it have none), from the later of `clock`
  // and the next sample due, so that every step records one; `clock` is moved on.
  void RecordRun(const NearIdenticalRun& run, double& clock);
  void Key(std::size_t display, std::uint32_t key);
  void Button(std::size_t display, int button, int event);
  void Label(std::size_t display, int button);
  void Menu(std::size_t display, bool intoNull);
  void OpenDisplay(std::uint32_t wparam, std::size_t vessel);
  void CloseDisplay(std::size_t display);
  // Switches the display to another mode as the host does: the new display made first, under the
  // same id. `mode` picks one of the host's own modes, "Corvane", or a mode no one registered.
  void SwitchDisplay(std::size_t display, std::uint8_t mode);
  void Paint(std::size_t display);
  void AnswerInputBox(std::string_view bytes);
  void CancelInputBox();

  // A focus switch, and the removal of the focus vessel, reset the cockpit as the host does:
  // every cockpit display closed and opened again for the new focus.
  void MoveFocus(std::size_t vessel);
  void RemoveVessel(std::size_t vessel);
  void CreateVessel(std::size_t name, const simhost::Ambient& ambient);
  void SetAmbient(std::size_t vessel, const simhost::Ambient& ambient);

  // Unloads the binary (its unload notification runs), maps it again and starts it. The
  // coverage counters are as before the reload: see CoverageCounters.h.
  void Reload();
  // Stops the module as an unload would and starts it again from its load state, the binary
  // left mapped: what a reload does to the module, as between two inputs.
  void Restart();
  void CallExitModuleAgain();
  void AskVersion();
  // The nth nothrow allocation from now on fails (and, when persistent, every one after it).
  void FailAllocation(int nth, bool persistent);
  // From now on the host reports time steps through opcPostStep (as the released hosts do),
  // opcTimestep (as earlier hosts did), or both; `which` is taken modulo three.
  void UseStepCallbacks(std::uint8_t which);
  void StopFailing();

  OBJHANDLE Body(std::size_t index) const;

 private:
  simhost::Host& host_ = simhost::Host::Get();
  std::string modulePath_;
  Expected expected_;
  Observed observed_;
  int failAt_ = 0;  // nothrow request number that fails first; 0 = none armed
  bool failPersistent_ = false;
  int vesselsCreated_ = 0;

  // The cockpit displays a focus switch opened again: each for the focus, as one just opened.
  void CheckCockpitReset(const std::vector<int>& reopened, int allocationsBefore);

  void Load();       // maps the binary unless it is, writes its load state back, InitModule
  void Unload();     // unmaps the binary
  void Stop();       // what unloading does to the module, without unmapping it
  void ClearHost();  // displays, modes, input box and journal back to empty, steps by opcPostStep
  // One time step, with the checks of what a step may change; its host calls go unjournalled
  // when a sample is due and not `journalDue`. Returns whether a due step still remains to be
  // journalled.
  bool Step(double simulationTime, bool journalDue);
  void Begin();  // before an event: an empty journal
  void End();    // after an event: the invariant checks
  std::optional<int> DisplayAt(std::size_t index) const;
  // Whether the display is the module's (not one of the host's own modes, after a switch).
  bool IsModuleDisplay(int id);
  OBJHANDLE LiveVessel(std::size_t index) const;
  OBJHANDLE ExpectedTarget() const;
  void SelectFocusAsTarget();
  bool SelectTarget(const std::string& text);
  // Folds a command given on display `displayId` into the expected state; checks the target box.
  void ExpectCommand(int displayId, std::uint32_t key);
  // Whether any of the nothrow requests numbered (from, to] was made to fail.
  bool AnyRequestFailed(int from, int to) const;
};

}  // namespace corvane_fuzz
