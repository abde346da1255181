// A module that crashes, aborts, exits or never returns, caught by the stand-in's call guard: the
// process ends with exit status 3 and one line naming what the host would have done and the call
// it was in. Each case runs in a death test's child process, where the guard is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "simhost/CallGuard.h"
#include "simhost/Host.h"

// GoogleTest's own flag, defined in its library but declared in no header of it.
GTEST_DECLARE_bool_(death_test_use_fork);

namespace {

using simhost::Host;

struct FaultCase {
  const char* fault;   // what the module does, the fixture's CORVANE_FAULT
  const char* at;      // where, its CORVANE_FAULT_AT
  const char* report;  // the line's start after "guard-test: " (a regular expression)
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
  return out << c.fault << " at " << c.at;
}

// Loads the fixture, opens a display, steps past t = 10, paints, presses a key and closes the
// display: every place the fixture can misbehave is reached in turn, then waits `linger` outside
// any call before unloading it. Returns only when the module did nothing the guard stops on.
void FlyTheFixture(std::chrono::milliseconds linger) {
  Host& host = Host::Get();
  host.Reset();
  OBJHANDLE earth = host.world.AddBody("Earth");
  host.world.SetFocus(host.world.AddVessel("Probe", {earth, earth, 1000.0, 280.0, 9e4, 1.1}));
  std::string error;
  if (!host.LoadModule(CORVANE_MISBEHAVING_MODULE_PATH, error)) {
    std::fprintf(stderr, "cannot load the fixture: %s\n", error.c_str());
    std::_Exit(100);
  }
  const std::optional<int> display = host.OpenDisplay(256, 256);
  if (!display) std::_Exit(101);
  for (int t = 0; t <= 12; ++t) host.Timestep(t, 1.0);
  host.displays.Paint(*display);
  host.displays.ConsumeKeyBuffered(*display, 0x14);
  host.displays.Close(*display);
  std::this_thread::sleep_for(linger);
  host.UnloadModule();
}

void FlyGuarded(const FaultCase& c, std::chrono::milliseconds bound) {
  setenv("CORVANE_FAULT", c.fault, 1);
  setenv("CORVANE_FAULT_AT", c.at, 1);
  setenv("CORVANE_FAULT_DELAY_MS", "200", 1);
  simhost::CallGuardOptions options;
  options.program = "guard-test";
  simhost::InstallCallGuard(options);
  simhost::SetCallBound(bound);
  const simhost::GuardedRun run;
  // A thread of the module's exits a while after the steps: the host is between calls by then.
  FlyTheFixture(std::string_view(c.fault) == "thread-exit" ? std::chrono::seconds(3)
                                                           : std::chrono::seconds(0));
  std::_Exit(0);
}

// Each case in a process started afresh (the program run again for that case), through fork and
// exec rather than clone, which valgrind cannot follow.
void UseAFreshProcess() {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GTEST_FLAG_SET(death_test_use_fork, true);
}

class ModuleFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  static void SetUpTestSuite() { UseAFreshProcess(); }
};

TEST_P(ModuleFault, EndsTheProgramAsTheHostWouldWithStatus3) {
  const FaultCase& c = GetParam();
  // A short bound only where the module hangs: elsewhere a slow tier (valgrind) must not be
  // taken for a hang.
  const auto bound = std::string_view(c.fault) == "hang" ? std::chrono::milliseconds(300)
                                                         : std::chrono::milliseconds(60000);
  EXPECT_EXIT(FlyGuarded(c, bound), ::testing::ExitedWithCode(3),
              std::string("^guard-test: ") + c.report);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFaultInEveryCall, ModuleFault,
    ::testing::Values(
        FaultCase{"segv", "load",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in the module's load "
                  "notification"},
        FaultCase{"segv", "init",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in "
                  "InitModule"},
        FaultCase{"segv", "step",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in opcPostStep"},
        FaultCase{"segv", "open",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in the "
                  "mode's handler \\(message 1, a display opened\\)"},
        FaultCase{"segv", "paint",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in "
                  "Update \\(the display's paint\\)"},
        FaultCase{"segv", "key",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in ConsumeKeyBuffered"},
        FaultCase{"segv", "close",
                  "the host would crash: a segmentation fault \\(SIGSEGV\\) in "
                  "the display's destructor"},
        FaultCase{"bus", "paint", "the host would crash: a bus error \\(SIGBUS\\) in Update"},
        FaultCase{"ill", "step",
                  "the host would crash: an illegal instruction \\(SIGILL\\) in "
                  "opcPostStep"},
        FaultCase{"fpe", "init",
                  "the host would crash: an arithmetic fault \\(SIGFPE\\) in InitModule"},
        FaultCase{"abort", "open",
                  "the host would crash: abort\\(\\) \\(SIGABRT\\) in the mode's "
                  "handler"},
        FaultCase{"exit0", "load",
                  "the host would crash: exit\\(0\\) in the module's load "
                  "notification, which ends the simulator"},
        FaultCase{"exit0", "step",
                  "the host would crash: exit\\(0\\) in opcPostStep, which ends the simulator"},
        FaultCase{"exit7", "close",
                  "the host would crash: exit\\(7\\) in the display's destructor"},
        FaultCase{"thread-exit", "init",
                  "the host would crash: exit\\(0\\) in a thread of the module's, during the "
                  "flight, which ends the simulator"},
        FaultCase{"hang", "init", "the host would hang: InitModule did not return within 0.3 s"},
        FaultCase{"hang", "paint",
                  "the host would hang: Update \\(the display's paint\\) did not return within "
                  "0.3 s"}));

TEST(CallGuard, TheReportGoesOnWithTheModulesLastCallsAndTheJournal) {
  UseAFreshProcess();
  // The paint's own host calls are in the journal when it crashes.
  EXPECT_EXIT(FlyGuarded({"segv", "paint", ""}, std::chrono::seconds(5)),
              ::testing::ExitedWithCode(3),
              "in Update \\(the display's paint\\) \\(the module's last calls, the latest last: "
              "[^\n]*opcPostStep x[0-9]+, Update \\(the display's paint\\)\\)\n"
              "guard-test: the host's journal ends:\n(guard-test:   [^\n]*\n)+$");
}

TEST(CallGuard, AHangIsToldFromASlowCallByTheBound) {
  UseAFreshProcess();
  // Within a bound of 5 s the fixture's flight ends well: the guard stops nothing that returns.
  EXPECT_EXIT(FlyGuarded({"none", "init", ""}, std::chrono::seconds(5)),
              ::testing::ExitedWithCode(0), "");
}

// What the program does itself is not the module's: its own exit keeps its status, and its own
// crash reaches the handler that was there before (the sanitizer's, or the default).
TEST(CallGuard, TheProgramsOwnExitAndCrashAreLeftAlone) {
  UseAFreshProcess();
  const auto install = [] {
    simhost::CallGuardOptions options;
    options.program = "guard-test";
    simhost::InstallCallGuard(options);
  };
  EXPECT_EXIT(
      {
        install();
        std::exit(4);
      },
      ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(
      {
        install();
        const simhost::GuardedRun run;  // on the guard's own thread: still the program's
        std::exit(5);
      },
      ::testing::ExitedWithCode(5), "");
  EXPECT_EXIT(
      {
        install();
        std::raise(SIGSEGV);
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 3); }, "");
}

TEST(CallGuard, AMarkerNamesTheInnermostCallAndRestoresTheOuterOne) {
  EXPECT_EQ(simhost::CurrentModuleCall(), nullptr);
  {
    const simhost::ModuleCall outer("outer");
    EXPECT_STREQ(simhost::CurrentModuleCall(), "outer");
    {
      const simhost::ModuleCall inner("inner");
      EXPECT_STREQ(simhost::CurrentModuleCall(), "inner");
    }
    EXPECT_STREQ(simhost::CurrentModuleCall(), "outer");
  }
  EXPECT_EQ(simhost::CurrentModuleCall(), nullptr);
}

}  // namespace
