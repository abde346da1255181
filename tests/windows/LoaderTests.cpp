// The module under the Windows loader: LoadLibrary runs its process attach, FreeLibrary its
// process detach, and the exit hook it found at attach runs ExitModule.
#include <string>
#include <vector>

#include "ImportHook.h"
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
  EXPECT_THAT(host.journal.Lines(),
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

// Buffer addresses of the loaded module, and its heap release as it was bound before the hook.
std::vector<const void*> buffers;
void (*systemFree)(void*) = nullptr;

void JournalledFree(void* p) {
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    if (buffers[i] == p) simhost::Host::Get().journal.Record("release buffer " + std::to_string(i));
  }
  systemFree(p);
}

TEST_F(WindowsLoader, FreeLibraryUnregistersTheModeBeforeReleasingTheBuffersInOrder) {
  MakeDefaultWorld();
  Load();
  const int modeId = host.displays.Modes().front().id;
  const int display = Open();
  buffers = {Buffer(display, Quantity::Altitude).data(), Buffer(display, Quantity::Temperature).data(),
             Buffer(display, Quantity::Pressure).data(), Buffer(display, Quantity::Density).data()};
  host.displays.Close(display);
  // The module's C++ runtime is linked into it and releases memory through the C runtime's free.
  systemFree = reinterpret_cast<void (*)(void*)>(
      RebindImport(LoadedModule(host), "msvcrt.dll", "free", reinterpret_cast<void*>(&JournalledFree)));
  ASSERT_NE(systemFree, nullptr) << "the module does not import free from msvcrt.dll";
  host.journal.Clear();
  Unload();  // the image, and with it the rebound import, is gone afterwards
  EXPECT_THAT(host.journal.Lines(),
              ElementsAre("oapiUnregisterMFDMode(" + std::to_string(modeId) + ") -> true", "release buffer 0",
                          "release buffer 1", "release buffer 2", "release buffer 3"));
}

}  // namespace
}  // namespace corvane_test
