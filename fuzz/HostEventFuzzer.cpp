// libFuzzer entry point: each input is a sequence of host events against the module loaded into
// the stand-in host. The bytes choose the events and their arguments; Session carries them out
// and checks the invariants after each one.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzWorld.h"
#include "Readings.h"
#include "Session.h"

namespace {

using corvane_fuzz::Drift;
using corvane_fuzz::NearIdenticalRun;
using corvane_fuzz::Session;

const std::string& ModulePath() {
  static const std::string path = [] {
    const char* chosen = std::getenv("CORVANE_MODULE");
    return std::string(chosen != nullptr ? chosen : CORVANE_MODULE_PATH);
  }();
  return path;
}

// A double as the host might pass or report it: an interesting value, any bit pattern (NaN
// payloads, infinities, subnormals), or an ordinary number.
double AnyDouble(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const auto values = corvane_fuzz::InterestingValues();
      return values[in.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
    }
    case 1:
      return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    default:
      return in.ConsumeFloatingPointInRange(-1e6, 1e6);
  }
}

// Simulation time mostly runs forward in small steps, so samples fall due; it may also jump,
// go backwards, or be anything at all.
double NextTime(FuzzedDataProvider& in, double& clock) {
  double t = clock;
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      t += 0.5 * in.ConsumeIntegralInRange(0, 24);
      break;
    case 1:
      t += in.ConsumeIntegralInRange(0, 5000);
      break;
    case 2:
      t -= in.ConsumeIntegralInRange(0, 5000);
      break;
    default:
      t = AnyDouble(in);
      break;
  }
  if (std::isfinite(t)) clock = t;
  return t;
}

simhost::Ambient AnyAmbient(FuzzedDataProvider& in, const Session& session) {
  simhost::Ambient a;
  // Null about a third of the time, else one of the bodies.
  a.surfaceRef = in.ConsumeIntegralInRange(0, 2) == 0
                     ? nullptr
                     : session.Body(in.ConsumeIntegral<std::uint8_t>());
  a.atmRef = in.ConsumeIntegralInRange(0, 2) == 0
                 ? nullptr
                 : session.Body(in.ConsumeIntegral<std::uint8_t>());
  a.altitude = AnyDouble(in);
  a.temperature = AnyDouble(in);
  a.pressure = AnyDouble(in);
  a.density = AnyDouble(in);
  return a;
}

// What a user might type: nothing, blanks, a body's or a vessel's name (whole, cut short or
// lengthened), or any bytes at all, up to a few hundred.
std::string AnyText(FuzzedDataProvider& in) {
  const auto bodies = corvane_fuzz::BodyNames();
  const auto vessels = corvane_fuzz::VesselNames();
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return {};
    case 1:
      return std::string(in.ConsumeIntegralInRange<std::size_t>(1, 40), ' ');
    case 2:
      return std::string(bodies[in.ConsumeIntegralInRange<std::size_t>(0, bodies.size() - 1)]);
    case 3:
      return std::string(vessels[in.ConsumeIntegralInRange<std::size_t>(0, vessels.size() - 1)]);
    case 4: {
      std::string name(vessels[in.ConsumeIntegralInRange<std::size_t>(0, vessels.size() - 1)]);
      if (in.ConsumeBool())
        return name.substr(0, in.ConsumeIntegralInRange<std::size_t>(0, name.size()));
      return name + in.ConsumeRandomLengthString(8);
    }
    default:
      return in.ConsumeRandomLengthString(400);
  }
}

// A run of readings that stay equal or a float spacing or a few apart, long enough to fill the
// ring or part of it: each quantity starts at one of the run magnitudes (either sign) or any
// float at all.
NearIdenticalRun AnyRun(FuzzedDataProvider& in) {
  NearIdenticalRun run;
  // Half the runs fill the ring; the others leave part of what was there before.
  run.samples = in.ConsumeBool() ? corvane_fuzz::kRingSize
                                 : in.ConsumeIntegralInRange(1, corvane_fuzz::kRingSize - 1);
  run.drift =
      static_cast<Drift>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Drift::kCount) - 1));
  run.period = in.ConsumeIntegralInRange(1, 64);
  run.seed = in.ConsumeIntegral<std::uint16_t>();
  const auto magnitudes = corvane_fuzz::RunMagnitudes();
  for (float& start : run.start) {
    const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, 2 * magnitudes.size());
    if (pick == 2 * magnitudes.size()) {
      start = std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
    } else {
      start = pick % 2 == 0 ? magnitudes[pick / 2] : -magnitudes[pick / 2];
    }
  }
  return run;
}

std::uint32_t AnyKey(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.PickValueInArray<std::uint32_t>({19, 20, 25, 38, 50});
  return in.ConsumeIntegral<std::uint32_t>();
}

int AnyButton(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-1, 6) : in.ConsumeIntegral<int>();
}

std::uint32_t AnyWparam(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeIntegral<std::uint32_t>();
  const std::uint32_t size = in.PickValueInArray<std::uint32_t>({0, 1, 200, 256, 400, 0xFFFF});
  return size | (in.PickValueInArray<std::uint32_t>({0, 1, 200, 256, 399, 0xFFFF}) << 16);
}

void RunOneEvent(FuzzedDataProvider& in, Session& session, double& clock) {
  enum Event {
    kTimestep,
    kSteps,
    kKey,
    kButton,
    kLabel,
    kMenu,
    kOpen,
    kClose,
    kPaint,
    kAnswer,
    kCancel,
    kFocus,
    kRemove,
    kCreate,
    kAmbient,
    kReload,
    kExitAgain,
    kVersion,
    kFailAllocation,
    kStopFailing,
    kStepCallbacks,
    kRecordRun,
    kSwitch,
    kEventCount
  };
  switch (in.ConsumeIntegralInRange<int>(0, kEventCount - 1)) {
    case kTimestep:
      session.Timestep(NextTime(in, clock));
      break;
    case kSteps: {
      // A run of regular steps: enough of them fill and wrap the ring.
      const int steps = in.ConsumeIntegral<std::uint8_t>();
      const double step = 0.5 * in.ConsumeIntegralInRange(1, 20);
      session.Steps(steps, step, clock);
      break;
    }
    case kKey:
      session.Key(in.ConsumeIntegral<std::uint8_t>(), AnyKey(in));
      break;
    case kButton: {
      const std::size_t display = in.ConsumeIntegral<std::uint8_t>();
      const int button = AnyButton(in);
      session.Button(
          display, button,
          in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 3) : in.ConsumeIntegral<int>());
      break;
    }
    case kLabel:
      session.Label(in.ConsumeIntegral<std::uint8_t>(), AnyButton(in));
      break;
    case kMenu:
      session.Menu(in.ConsumeIntegral<std::uint8_t>(), in.ConsumeBool());
      break;
    case kOpen:
      session.OpenDisplay(AnyWparam(in), in.ConsumeIntegral<std::uint8_t>());
      break;
    case kClose:
      session.CloseDisplay(in.ConsumeIntegral<std::uint8_t>());
      break;
    case kPaint:
      session.Paint(in.ConsumeIntegral<std::uint8_t>());
      break;
    case kAnswer:
      session.AnswerInputBox(AnyText(in));
      break;
    case kCancel:
      session.CancelInputBox();
      break;
    case kFocus:
      session.MoveFocus(in.ConsumeIntegral<std::uint8_t>());
      break;
    case kRemove:
      session.RemoveVessel(in.ConsumeIntegral<std::uint8_t>());
      break;
    case kCreate: {
      const std::size_t name = in.ConsumeIntegral<std::uint8_t>();
      session.CreateVessel(name, AnyAmbient(in, session));
      break;
    }
    case kAmbient: {
      const std::size_t vessel = in.ConsumeIntegral<std::uint8_t>();
      session.SetAmbient(vessel, AnyAmbient(in, session));
      break;
    }
    case kReload:
      // What unloading and loading again do to the module, mostly without the binary leaving the
      // process (Session::Restart). Unmapping and mapping it for real costs as much as a thousand
      // other events: an input asks for it with one two-byte value in 65536 after this event, of
      // neither 0 (what a used-up input reads) nor 255, which libFuzzer's mutations write in
      // runs. A long run still reloads for real thousands of times, and the seed corpus holds an
      // input of 32 real reloads in a row.
      if (in.ConsumeIntegral<std::uint16_t>() == 0x5AA5) {
        session.Reload();
      } else {
        session.Restart();
      }
      break;
    case kExitAgain:
      session.CallExitModuleAgain();
      break;
    case kVersion:
      session.AskVersion();
      break;
    case kFailAllocation: {
      const int nth = in.ConsumeIntegralInRange(1, 6);
      session.FailAllocation(nth, in.ConsumeBool());
      break;
    }
    case kStopFailing:
      session.StopFailing();
      break;
    case kStepCallbacks:
      session.UseStepCallbacks(in.ConsumeIntegral<std::uint8_t>());
      break;
    case kRecordRun:
      session.RecordRun(AnyRun(in), clock);
      break;
    case kSwitch: {
      const std::size_t display = in.ConsumeIntegral<std::uint8_t>();
      session.SwitchDisplay(display, in.ConsumeIntegral<std::uint8_t>());
      break;
    }
    default:
      break;
  }
}

}  // namespace

// A quarantine of freed memory far larger than an input's allocations keeps use after free
// visible, and small enough that the allocator reuses memory that is already mapped: with the
// default 256 MB, allocations keep landing on fresh pages. Allocation stacks are kept 4 frames
// deep, not 30: enough to name the module's allocation and its callers (operator new, the
// buffer's allocation, ResetState, InitModule), and unwinding is costly at every allocation.
// LeakSanitizer is off: its bookkeeping on every allocation is costly, and the module's own
// allocations are counted exactly after every event (Invariants.cpp), which finds a leak at the
// event that makes it. ASAN_OPTIONS set on the command line override these for a replay.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=4:detect_leaks=0";
}

// The module is mapped once, before libFuzzer counts the instrumented binaries of the process, so
// that its edges are part of the feedback from the first input on.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Session::MapModule(ModulePath());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Session session(ModulePath());
  double clock = 0.0;
  while (in.remaining_bytes() > 0) RunOneEvent(in, session, clock);
  return 0;
}
