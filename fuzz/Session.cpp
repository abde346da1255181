#include "Session.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CoverageCounters.h"
#include "FuzzWorld.h"
#include "Invariants.h"
#include "MappingPlace.h"
#include "ModuleImage.h"
#include "support/Allocations.h"

namespace corvane_fuzz {

namespace {

constexpr int kMaxVesselsCreated = 24;  // keeps the world's lookups short however long the input
// Well inside the module's 32 display slots (a switch holds two displays at once) and what the
// allocation tracker can follow.
constexpr std::size_t kMaxDisplays = 16;
constexpr int kModuleVersion = 60425;  // the host's number for "Apr 25 2006"

struct Command {
  const char* label;
  std::uint32_t key;
  char select;
  const char* menu;
};
constexpr Command kCommands[] = {{"TGT", 20, 'T', "Select Target Vessel"},
                                 {"PLT", 50, 'M', "Select Plot Mode"},
                                 {"AXS", 19, 'R', "Reverse Axes"},
                                 {"PSE", 25, 'P', "Pause Data Collection"},
                                 {"CLR", 38, 'L', "Clear Plot Data"}};

bool IsCommandKey(std::uint32_t key) {
  for (const Command& command : kCommands) {
    if (command.key == key) return true;
  }
  return false;
}

// The module binary stays mapped from one input to the next. This is its memory as its load left
// it, written back before every input's InitModule; a reload maps the binary afresh and captures
// it again.
std::optional<ModuleImage> freshImage;
// Where the binary was first mapped, and how much: libFuzzer registered its coverage counters
// there and keeps reading them there.
struct Place {
  std::uintptr_t at = 0;
  std::size_t size = 0;
};
Place firstLoad;
// Holds the binary's place from its unloading to its mapping again.
MappingPlace reloadPlace;

// The host calls whose journal lines the checks read. The others are only counted (a step with
// no sample due must make no call at all), which spares writing out most of an input's lines.
const std::vector<std::string_view> kJournalledCalls = {
    "oapiGetVesselByName(", "oapiGetObjectName(", "MFD::InvalidateDisplay(", "GraphMFD::GraphMFD(",
    "oapiUnregisterMFDMode("};

}  // namespace

void Session::MapModule(const std::string& modulePath) {
  simhost::Host& host = simhost::Host::Get();
  host.journal.KeepOnly(kJournalledCalls);
  std::string error;
  // Mapped again, the binary must come back where libFuzzer registered its counters. The loader
  // lets the kernel choose; the place has been held since the unloading, and MappingPlace makes
  // it the kernel's choice. Should the binary land elsewhere all the same, it is mapped again.
  for (int tries = 0;; ++tries) {
    const bool prepared = firstLoad.size == 0 || reloadPlace.Prepare(firstLoad.at, firstLoad.size);
    if (!host.Loader().Load(modulePath, error)) Fail("cannot load the module: %s", error.c_str());
    reloadPlace.Release();
    freshImage = ModuleImage::Capture(host.Loader().Handle(), error);
    if (!freshImage) Fail("cannot capture the module's state after loading: %s", error.c_str());
    if (firstLoad.size == 0) firstLoad = {freshImage->LoadAddress(), freshImage->MappedSize()};
    if (freshImage->LoadAddress() == firstLoad.at) return;
    if (!prepared || tries == 3) {
      Fail(
          "the module was mapped again at %#zx, away from %#zx where its coverage counters "
          "are registered",
          freshImage->LoadAddress(), firstLoad.at);
    }
    host.Loader().Unload();  // nothing started: its unload notification finds nothing to stop
    reloadPlace.Hold(firstLoad.at, firstLoad.size);
  }
}

Session::Session(std::string modulePath) : modulePath_(std::move(modulePath)) {
  ClearHost();  // the module was stopped at the end of the previous input; its binary stays mapped
  allocations::StopFailing();
  if (allocations::LiveNothrow() != 0) Fail("module allocations left over from an earlier input");
  StartWorld(host_.world);
  Load();
}

Session::~Session() {
  Stop();
  ClearHost();  // what the input made is gone when it ends; the world stays for the next one
  allocations::StopFailing();
}

void Session::ClearHost() {
  host_.displays.Clear();
  host_.inputBox.Cancel();
  host_.ClearFault();
  host_.stepCallbacks = simhost::Host::StepCallbacks::PostStep;  // as the released hosts call
  host_.journal.Clear();
}

void Session::Begin() { host_.journal.Clear(); }

void Session::End() { CheckAfterEvent(host_, expected_, observed_); }

std::optional<int> Session::DisplayAt(std::size_t index) const {
  return host_.displays.OpenIdAt(index);
}

bool Session::IsModuleDisplay(int id) { return host_.displays.Get(id).object != nullptr; }

OBJHANDLE Session::LiveVessel(std::size_t index) const {
  const std::size_t count = host_.world.LiveVesselCount();
  return count == 0 ? nullptr : host_.world.LiveVesselAt(index % count);
}

OBJHANDLE Session::Body(std::size_t index) const {
  const auto names = BodyNames();
  return host_.world.FindObject(names[index % names.size()]);
}

OBJHANDLE Session::ExpectedTarget() const {
  if (expected_.targetName.empty()) return host_.world.Focus();
  return host_.world.FindVessel(expected_.targetName);
}

void Session::SelectFocusAsTarget() {
  // A field filled by the name is held only when it leads back to the focus vessel (the name
  // fitted, and no earlier vessel has it); otherwise the target follows the focus.
  const OBJHANDLE focus = host_.world.Focus();
  const std::string_view name = FieldText(host_.world.Find(focus)->name);
  const bool held = name.size() < kNameFieldChars || host_.world.FindVessel(name) == focus;
  expected_.targetName = held ? std::string(name) : std::string();
}

bool Session::SelectTarget(const std::string& text) {
  if (text.empty()) {
    SelectFocusAsTarget();
    return true;
  }
  // A name that does not fit the field is refused; so is any object that is not a vessel.
  if (text.size() > kNameFieldChars) return false;
  const simhost::SimObject* found = host_.world.Find(host_.world.FindObject(text));
  if (found == nullptr || found->type != simhost::kObjectTypeVessel) return false;
  expected_.targetName = text;
  return true;
}

bool Session::AnyRequestFailed(int from, int to) const {
  if (failAt_ == 0) return false;
  if (failPersistent_) return to >= failAt_;
  return from < failAt_ && failAt_ <= to;
}

void Session::Timestep(double simulationTime) {
  Step(simulationTime, true);
  End();
}

void Session::Steps(int count, double step, double& clock) {
  // The steps of a run ask the host about the same target under the same name: the first due
  // step's calls are journalled and checked, the later ones need not be. Each step is checked
  // for what it may change (the ring start and the entry written), the rest once after the run.
  bool journalDue = true;
  for (int n = 0; n < count; ++n) journalDue = Step(clock += step, journalDue) && journalDue;
  End();
}

void Session::RecordRun(const NearIdenticalRun& run, double& clock) {
  if (!expected_.loaded) return;
  // Steps of the sample interval from the next sample due: each records one. The target cannot
  // change within the run, and each step asks the host about it under the same name, as a run of
  // Steps does.
  clock = std::max(clock, expected_.nextSampleTime);
  const OBJHANDLE target = ExpectedTarget();
  bool journalDue = true;
  for (int n = 0; n < run.samples; ++n) {
    if (target != nullptr) {
      simhost::Ambient& a = host_.world.AmbientOf(target);
      if (a.atmRef == nullptr) a.atmRef = Body(0);
      // The module records altitude in km: the entry holds altitude * 0.001 as a float.
      a.altitude = static_cast<double>(ReadingAt(run, kAltitude, n)) * 1000.0;
      a.temperature = ReadingAt(run, kTemperature, n);
      a.pressure = ReadingAt(run, kPressure, n);
      a.density = ReadingAt(run, kDensity, n);
    }
    journalDue = Step(clock, journalDue) && journalDue;
    clock += 5.0;
  }
  End();
}

bool Session::Step(double simulationTime, bool journalDue) {
  if (!expected_.loaded) return false;
  Begin();
  Expected& e = expected_;
  const bool due = e.nextSampleTime <= simulationTime;
  // Once opcPostStep has been called, opcTimestep alone records nothing: a host that calls both
  // reports each step once.
  const bool postStep = host_.stepCallbacks != simhost::Host::StepCallbacks::Timestep;
  const bool sampling = due && e.holdsBuffers && (postStep || !e.postStepSeen);
  e.postStepSeen = e.postStepSeen || postStep;
  // A step with a sample due asks the host for the target and its atmosphere; what it makes of
  // the answers shows in the buffers.
  host_.journal.enabled = !sampling || journalDue;
  host_.Timestep(simulationTime);
  host_.journal.enabled = true;
  int written = -1;
  if (!sampling) {
    // No more than one comparison when no sample is due: the host hears nothing at all.
    if (host_.journal.Calls() != 0) Fail("a time step with no sample due called the host");
  } else if (OBJHANDLE target = ExpectedTarget()) {
    const simhost::Ambient& a = host_.world.Find(target)->ambient;
    if (!e.paused && a.atmRef != nullptr) {
      written = e.sampleIndex;
      e.buffers[kAltitude][written] = static_cast<float>(a.altitude * 0.001);
      e.buffers[kTemperature][written] = static_cast<float>(a.temperature);
      e.buffers[kPressure][written] = static_cast<float>(a.pressure);
      e.buffers[kDensity][written] = static_cast<float>(a.density);
      e.nextSampleTime += 5.0;
      e.sampleIndex = (written + 1) % kRingSize;
    }
  }
  CheckAfterStep(host_, expected_, observed_, written);
  return !sampling;  // whether a due step is still to be journalled
}

void Session::ExpectCommand(int id, std::uint32_t key) {
  Expected& e = expected_;
  switch (key) {
    case 19:
      e.axesReversed = (e.axesReversed + 1) % 2;
      break;
    case 25:
      e.paused = !e.paused;
      break;
    case 50:
      e.plotMode = (e.plotMode + 1) % 4;
      break;
    case 38:
      if (e.holdsBuffers) {
        for (auto& buffer : e.buffers) buffer.fill(0.0f);
      }
      break;
    case 20: {
      const auto& box = host_.inputBox.Current();
      // A new box, whatever the one before held: empty, nothing refused yet.
      if (!box || box->title != "Target Vessel - empty for Self" || box->callback == nullptr ||
          box->initialText || box->visibleWidth != 20 || !box->text.empty() || box->refusals != 0 ||
          box->userData != host_.displays.Get(id).object) {
        Fail("the target command did not open the target input box for its display");
      }
      if (host_.journal.Count("MFD::InvalidateDisplay") != 1)
        Fail("the target command asked no repaint");
      break;
    }
    default:
      break;
  }
}

void Session::Key(std::size_t display, std::uint32_t key) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  // A display switched to one of the host's own modes takes no key of the module's.
  const bool module = IsModuleDisplay(*id);
  // The open input box takes every key: none reaches a display.
  const bool boxOpen = host_.inputBox.IsOpen();
  const bool used = host_.displays.ConsumeKeyBuffered(*id, key);
  if (used != (!boxOpen && module && IsCommandKey(key))) Fail("key %u answered %d", key, used);
  if (boxOpen && !host_.inputBox.IsOpen()) Fail("a key closed the input box");
  if (used) ExpectCommand(*id, key);
  End();
}

void Session::Button(std::size_t display, int button, int event) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  // A click while the input box is open closes the box and reaches no display.
  const bool boxOpen = host_.inputBox.IsOpen();
  const bool used = host_.displays.ConsumeButton(*id, button, event);
  if (boxOpen && host_.inputBox.IsOpen()) Fail("a click left the input box open");
  const bool expectUsed =
      !boxOpen && IsModuleDisplay(*id) && (event & 1) != 0 && button >= 0 && button < 5;
  if (used != expectUsed) Fail("button %d with event %d answered %d", button, event, used);
  if (expectUsed) ExpectCommand(*id, kCommands[button].key);
  End();
}

void Session::Label(std::size_t display, int button) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  const char* label = host_.displays.ButtonLabel(*id, button);
  if (IsModuleDisplay(*id) && button >= 0 && button < 5) {
    if (label == nullptr || std::string_view(label) != kCommands[button].label)
      Fail("button %d mislabelled", button);
  } else if (label != nullptr) {
    Fail("button %d, which does not exist, has a label", button);
  }
  End();
}

void Session::Menu(std::size_t display, bool intoNull) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  const MFDBUTTONMENU* menu = nullptr;
  const bool module = IsModuleDisplay(*id);
  const int count = host_.displays.ButtonMenu(*id, intoNull ? nullptr : &menu);
  if (count != (module ? 5 : 0)) Fail("the button menu has %d entries", count);
  if (module && !intoNull) {
    if (menu == nullptr) Fail("the button menu was not handed over");
    for (int i = 0; i < 5; ++i) {
      if (std::string_view(menu[i].line1) != kCommands[i].menu || menu[i].line2 != nullptr ||
          menu[i].selchar != kCommands[i].select) {
        Fail("menu entry %d is wrong", i);
      }
    }
  }
  End();
}

void Session::OpenDisplay(std::uint32_t wparam, std::size_t vessel) {
  if (!expected_.loaded || host_.displays.OpenCount() >= kMaxDisplays) return;
  Begin();
  const int before = allocations::NothrowRequests();
  const std::uint32_t width = wparam & 0xFFFF;
  const std::uint32_t height = wparam >> 16;
  // An even pick opens a cockpit display, made for the focus; an odd one an external window's,
  // made for any live vessel, which focus switches leave open.
  const OBJHANDLE windowVessel = vessel % 2 == 0 ? nullptr : LiveVessel(vessel / 2);
  const std::optional<int> id = host_.OpenDisplay(width, height, windowVessel);
  CheckNoFault(host_);  // message 1 answered 0 is a crash of the host, whatever else follows
  // Displays come from storage the module keeps from its load: opening one asks the heap nothing
  // and cannot fail while the mode is registered.
  if (allocations::NothrowRequests() != before) Fail("opening a display asked the heap");
  if (id.has_value() != expected_.holdsBuffers) {
    Fail("display %s (mode registered %d)", id ? "opened" : "not opened", expected_.holdsBuffers);
  }
  if (id) {
    const std::string base =
        "GraphMFD::GraphMFD(" + std::to_string(width) + ", " + std::to_string(height) + ", ";
    if (host_.journal.Count(base) != 1) Fail("the display base was not given %ux%u", width, height);
    CheckNewDisplay(host_.displays.Get(*id), observed_);
    SelectFocusAsTarget();  // opening a display points the target at the focus
  }
  End();
}

void Session::CloseDisplay(std::size_t display) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  host_.displays.Close(*id);
  End();
}

void Session::SwitchDisplay(std::size_t display, std::uint8_t mode) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  // The host closes the displays of a vessel that leaves; one of those is not switched.
  VESSEL* owner = host_.displays.Get(*id).vessel;
  if (host_.world.LiveVessel(owner->GetHandle()) == nullptr) return;
  constexpr std::size_t kBuiltIns = std::size(simhost::kBuiltInModes);
  const std::size_t pick = mode % (kBuiltIns + 6);
  const bool toModule = pick >= kBuiltIns && pick < kBuiltIns + 5;
  // The last pick is a mode no one registered: the host switches nothing.
  const std::string_view name = pick < kBuiltIns ? simhost::kBuiltInModes[pick].name
                                : toModule       ? "Corvane"
                                                 : "CORVANE";
  Begin();
  const bool switched = host_.displays.Switch(*id, name);
  CheckNoFault(host_);
  const bool expectSwitched = pick < kBuiltIns || (toModule && expected_.holdsBuffers);
  if (switched != expectSwitched)
    Fail("switching display %d to \"%.*s\" answered %d", *id, static_cast<int>(name.size()),
         name.data(), switched);
  if (switched && toModule) {
    // The new display, made before the old one closed: as one just opened.
    CheckNewDisplay(host_.displays.Get(*id), observed_);
    SelectFocusAsTarget();
  }
  End();
}

void Session::Paint(std::size_t display) {
  const std::optional<int> id = DisplayAt(display);
  if (!id) return;
  Begin();
  // One of the host's own modes draws nothing of the module's.
  const OBJHANDLE target = IsModuleDisplay(*id) ? ExpectedTarget() : nullptr;
  host_.displays.Paint(*id);
  CheckNoFault(host_);  // a hang in the host's graph code comes before whatever it drew
  CheckPaint(host_.displays.Get(*id), expected_, observed_, host_.world, target);
  End();
}

void Session::AnswerInputBox(std::string_view bytes) {
  if (!host_.inputBox.IsOpen()) return;
  Begin();
  const std::optional<bool> accepted = host_.inputBox.Answer(bytes);
  // The host's box takes printable ASCII characters and spaces, 256 of them at most, and ignores
  // every other byte typed.
  std::string typed;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && typed.size() < 256) typed.push_back(c);
  }
  const std::string& text = typed;
  const bool expectAccepted = SelectTarget(text);
  if (accepted != expectAccepted)
    Fail("the input callback answered %d for a text of %zu bytes", *accepted, text.size());
  // A refused name keeps the box open with the text as typed, for the pilot to mend or cancel.
  const auto& box = host_.inputBox.Current();
  if (expectAccepted && box) Fail("the input box stayed open after its name was taken");
  if (!expectAccepted && (!box || box->text != typed))
    Fail("the input box did not stay open holding the refused text of %zu bytes", typed.size());
  End();
}

void Session::CancelInputBox() {
  Begin();
  host_.inputBox.Cancel();
  End();
}

void Session::MoveFocus(std::size_t vessel) {
  const OBJHANDLE v = LiveVessel(vessel);
  if (v == nullptr) return;
  Begin();
  const int before = allocations::NothrowRequests();
  CheckCockpitReset(host_.SwitchFocus(v), before);
  End();
}

void Session::RemoveVessel(std::size_t vessel) {
  // The host always has a focus vessel: the last one stays.
  const OBJHANDLE v = LiveVessel(vessel);
  if (v == LiveVessel(vessel + 1)) return;
  Begin();
  const int before = allocations::NothrowRequests();
  CheckCockpitReset(host_.RemoveVessel(v), before);
  End();
}

void Session::CheckCockpitReset(const std::vector<int>& reopened, int allocationsBefore) {
  CheckNoFault(host_);
  VESSEL* focus = host_.world.Find(host_.world.Focus())->vessel.get();
  for (int id : reopened) {
    const HostDisplay* display = host_.displays.Find(id);
    if (display == nullptr) {
      // Only a display whose mode is gone (the module exited, which unregistered it) stays shut.
      if (expected_.holdsBuffers)
        Fail("cockpit display %d did not open again at the focus switch", id);
      continue;
    }
    if (display->vessel != focus) Fail("cockpit display %d opened again for another vessel", id);
    if (display->object == nullptr) continue;  // one of the host's own modes
    // Each new display is made as one just opened, and points the target at the new focus.
    CheckNewDisplay(*display, observed_);
    SelectFocusAsTarget();
  }
  if (allocations::NothrowRequests() != allocationsBefore)
    Fail("the cockpit's reset asked the heap");
}

void Session::CreateVessel(std::size_t name, const simhost::Ambient& ambient) {
  if (vesselsCreated_ >= kMaxVesselsCreated) return;
  ++vesselsCreated_;
  const auto names = VesselNames();
  host_.world.AddVessel(std::string(names[name % names.size()]), ambient);
}

void Session::SetAmbient(std::size_t vessel, const simhost::Ambient& ambient) {
  if (OBJHANDLE v = LiveVessel(vessel)) host_.world.AmbientOf(v) = ambient;
}

void Session::Reload() {
  const CoverageCounters coverage = CoverageCounters::Take();
  Unload();
  Load();
  coverage.Restore();
}

void Session::Restart() {
  Stop();
  Load();
}

void Session::Unload() {
  if (!expected_.loaded) return;
  Begin();
  if (!host_.UnloadModule()) Fail("the module binary stayed in the process after unloading");
  freshImage.reset();
  reloadPlace.Hold(firstLoad.at, firstLoad.size);
  const std::size_t unregistered = host_.journal.Count("oapiUnregisterMFDMode");
  if (unregistered != (expected_.holdsBuffers ? 1u : 0u))
    Fail("unloading unregistered %zu modes", unregistered);
  expected_ = Expected{};
  observed_ = Observed{};
  End();
}

void Session::Stop() {
  if (!expected_.loaded) return;
  Begin();
  // What unloading does to the module, its binary left mapped: the host closes every display and
  // the input box, and the unload notification calls ExitModule.
  host_.displays.CloseAll();
  host_.inputBox.Cancel();
  host_.Module().exitModule(static_cast<HINSTANCE>(host_.Loader().Handle()));
  const std::size_t unregistered = host_.journal.Count("oapiUnregisterMFDMode");
  if (unregistered != (expected_.holdsBuffers ? 1u : 0u))
    Fail("stopping the module unregistered %zu modes", unregistered);
  host_.displays.ForgetModes();
  expected_ = Expected{};
  observed_ = Observed{};
  End();  // nothing of the module's may outlive it
}

void Session::Load() {
  if (expected_.loaded) return;
  Begin();
  const int before = allocations::NothrowRequests();
  if (!host_.Loader().Loaded()) MapModule(modulePath_);
  freshImage->Restore();
  host_.Module().initModule(static_cast<HINSTANCE>(host_.Loader().Handle()));
  const int after = allocations::NothrowRequests();
  expected_ = Expected{};
  expected_.loaded = true;
  expected_.holdsBuffers = !AnyRequestFailed(before, after);
  expected_.liveAtStart = expected_.holdsBuffers ? allocations::LiveNothrow() : 0;
  if (expected_.holdsBuffers && expected_.liveAtStart == 0)
    Fail("the module started without buffers");
  End();
}

void Session::CallExitModuleAgain() {
  if (!expected_.loaded) return;
  Begin();
  host_.Module().exitModule(static_cast<HINSTANCE>(host_.Loader().Handle()));
  const std::size_t unregistered = host_.journal.Count("oapiUnregisterMFDMode");
  if (unregistered != (expected_.holdsBuffers ? 1u : 0u))
    Fail("ExitModule unregistered %zu modes", unregistered);
  expected_.holdsBuffers = false;
  observed_.buffers = {};  // released: the host must not read them any more, and neither may we
  End();
}

void Session::AskVersion() {
  if (!expected_.loaded) return;
  Begin();
  const int version = host_.Module().getModuleVersion();
  if (version != kModuleVersion) Fail("module version %d", version);
  const char* date = host_.Module().moduleDate != nullptr ? host_.Module().moduleDate() : nullptr;
  // "Mmm dd yyyy", as the compiler writes the build date.
  if (date == nullptr || strnlen(date, 12) != 11) Fail("the module's date is not a build date");
  End();
}

void Session::UseStepCallbacks(std::uint8_t which) {
  using Callbacks = simhost::Host::StepCallbacks;
  constexpr Callbacks kChoices[] = {Callbacks::PostStep, Callbacks::Timestep, Callbacks::Both};
  host_.stepCallbacks = kChoices[which % 3];
}

void Session::FailAllocation(int nth, bool persistent) {
  allocations::FailNothrowAt(nth, persistent);
  failAt_ = allocations::NothrowRequests() + nth;
  failPersistent_ = persistent;
}

void Session::StopFailing() {
  allocations::StopFailing();
  failAt_ = 0;
}

}  // namespace corvane_fuzz
