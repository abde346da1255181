// The module under the Windows loader: LoadLibrary runs its process attach, FreeLibrary its
// process detach, and the exit hook it found at attach runs ExitModule. (The order of the
// unregistration and the buffer releases is a shared case, in tests/module/EntryPointTests.cpp.)
#include <string>
#include <vector>

#include "support/ModuleBinary.h"
#include "support/ModuleFixture.h"

namespace corvane_test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

using WindowsLoader = ModuleTest;

HMODULE LoadedModule(simhost::Host& host) { return static_cast<HMODULE>(host.Loader().Handle()); }

TEST_F(WindowsLoader, ProcessAttachHandsTheModuleInstanceToInitLibBeforeInitModuleRuns) {
  Load();
  ASSERT_TRUE(host.initLibInstance.has_value());
  EXPECT_EQ(*host.initLibInstance, GetModuleHandleA(ModuleBinaryPath().c_str()));
  EXPECT_EQ(*host.initLibInstance, LoadedModule(host));
  EXPECT_THAT(
      host.journal.Lines(),
      ElementsAre(StartsWith("InitLib(0x"), StartsWith("oapiRegisterMFDMode(\"Corvane\", 50, ")));
}

TEST_F(WindowsLoader, EveryLoadAndUnloadCycleAttachesRegistersUnregistersAndLeaves) {
  MakeDefaultWorld();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    host.journal.Clear();
    Load();
    EXPECT_EQ(host.journal.Matching("InitLib(").size(), 1u);
    EXPECT_EQ(host.journal.Matching("oapiRegisterMFDMode(\"Corvane\", 50, ").size(), 1u);
    const int display = Open();
    for (double t = 0; t <= 20; t += 5) Step(t);
    EXPECT_EQ(SampleIndex(display), 5);  // every cycle records from an empty ring
    host.journal.Clear();
    Unload();  // FreeLibrary: process detach, exit hook, ExitModule
    EXPECT_EQ(host.journal.Matching("oapiUnregisterMFDMode(").size(), 1u);
    EXPECT_FALSE(ModuleBinaryInProcess(ModuleBinaryPath()));
  }
}

}  // namespace
}  // namespace corvane_test
