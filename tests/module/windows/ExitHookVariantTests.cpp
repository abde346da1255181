// The exit hook's lookup, shown with builds of the module whose export tables lack "ExitModule":
// one exports the same function as "opcDLLExit", the other neither name. The module's own
// GetProcAddress is the system's, so only the export table decides what it finds.
#include <string>

#include "HostFolder.h"
#include "support/ModuleFixture.h"

namespace corvane_test {

struct ExitHookBuild {
  const char* name;
  const char* folder;  // the build's host folder below the host's own, or empty for the host's own
  bool exportsExitModule;
  bool exportsOpcDllExit;
  bool unloadUnregisters;
};

namespace {

class ExitHookBuilds : public ModuleTest, public ::testing::WithParamInterface<ExitHookBuild> {};

TEST_P(ExitHookBuilds, UnloadCallsExitModuleElseOpcDllExitElseNothing) {
  const ExitHookBuild& c = GetParam();
  const std::string folder = c.folder[0] == '\0' ? HostFolder() : HostFolder() + "\\" + c.folder;
  const std::string path = PluginPath(folder);
  ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr);
  std::string error;
  ASSERT_TRUE(host.LoadModule(path, error)) << error;
  const auto module = static_cast<HMODULE>(host.Loader().Handle());
  EXPECT_EQ(GetProcAddress(module, "ExitModule") != nullptr, c.exportsExitModule);
  EXPECT_EQ(GetProcAddress(module, "opcDLLExit") != nullptr, c.exportsOpcDllExit);
  ASSERT_EQ(host.displays.Modes().size(), 1u);
  host.journal.Clear();
  Unload();
  EXPECT_EQ(host.journal.Matching("oapiUnregisterMFDMode(").size(), c.unloadUnregisters ? 1u : 0u);
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr);
  // A mode left registered is one the host would call into after the unload.
  EXPECT_EQ(host.Fault().has_value(), !c.unloadUnregisters);
  host.ClearFault();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitHookBuilds,
    ::testing::Values(ExitHookBuild{"ExitModule", "", true, false, true},
                      ExitHookBuild{"OpcDllExitOnly", "variants\\opcDLLExit", false, true, true},
                      ExitHookBuild{"Neither", "variants\\no-exit-hook", false, false, false}),
    CaseName());

}  // namespace
}  // namespace corvane_test
