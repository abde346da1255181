// The static check on DLLs a real linker made in the Microsoft ABI: Corvane's own passing for the
// hosts of its architecture, a DLL of imports the stand-in stubs passing, and the planted faults
// found by reading the file alone, before anything is loaded.
#include <gtest/gtest.h>

#include "Checks.h"
#include "StaticCheck.h"

namespace validate::testing {
namespace {

using static_check::Arch;
using static_check::CheckModuleFile;
using static_check::HostRelease;
using static_check::Outcome;
using static_check::StaticOptions;

#ifdef CORVANE_MSVC_ARCH_x86
constexpr Arch kArch = Arch::kX86;
constexpr const char* kArchName = "x86";
#else
constexpr Arch kArch = Arch::kX64;
constexpr const char* kArchName = "x64";
#endif

// Options not set here keep their defaults. The architecture defaults to the one this build
// targets, so a test passes it only to force a mismatch.
StaticOptions For(HostRelease host, Arch arch = kArch) {
  StaticOptions options;
  options.host = host;
  options.arch = arch;
  return options;
}

// The hosts a DLL of this architecture is for.
std::vector<HostRelease> Hosts() {
  // The 2016 host is x86 only, so an x64 build is checked against the 2024 host alone.
  if (kArch == Arch::kX86) return {HostRelease::k2016, HostRelease::k2024};
  return {HostRelease::k2024};
}

TEST(DllStaticCheck, CorvanePassesEveryCheckForEachHostOfItsArchitecture) {
  for (const HostRelease host : Hosts()) {
    const auto report = CheckModuleFile(CORVANE_MODULE_DLL, For(host));
    EXPECT_TRUE(report.Passed()) << kArchName << "\n" << Lines(report);
    // A warning does not make Passed() false, as the Visual C++ runtime test below shows, so a
    // clean report needs both expectations.
    EXPECT_FALSE(report.HasWarnings()) << Lines(report);
    EXPECT_TRUE(HasCheck(report, "machine", Outcome::kPassed));
    EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed, "every one of its"));
    EXPECT_TRUE(
        HasCheck(report, "runtime", Outcome::kPassed, "GDI32.dll, KERNEL32.dll, msvcrt.dll"))
        << Lines(report);
  }
}

TEST(DllStaticCheck, CorvaneForTheOtherArchitectureIsRefused) {
  const Arch other = kArch == Arch::kX86 ? Arch::kX64 : Arch::kX86;
  // The 2024 host exists for both architectures, so the refusal can come only from the DLL's
  // machine and not from an impossible pair of host and architecture.
  const auto report = CheckModuleFile(CORVANE_MODULE_DLL, For(HostRelease::k2024, other));
  EXPECT_TRUE(HasCheck(report, "machine", Outcome::kFailed, "the Windows loader refuses it"));
  // Only an x64 build can ask this: For() then pairs x64 with the 2016 host, which for an x86
  // build would be a valid pair.
  if (kArch == Arch::kX64) {
    EXPECT_TRUE(HasCheck(CheckModuleFile(CORVANE_MODULE_DLL, For(HostRelease::k2016)), "machine",
                         Outcome::kFailed, "the 2016 host is 32-bit (x86) only"));
  }
}

TEST(DllStaticCheck, ImportsOfFunctionsTheStandInStubsAreAllTheHosts) {
  const auto report = CheckModuleFile(CORVANE_UNMODELLED_DLL, For(HostRelease::k2024));
  EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed, "every one of its 13 imports"))
      << Lines(report);
}

TEST(DllStaticCheck, AnImportTheHostLacksIsNamedUndecorated) {
  for (const HostRelease host : Hosts()) {
    const auto report = CheckModuleFile(CORVANE_MISSING_IMPORT_DLL, For(host));
    EXPECT_FALSE(report.Passed());
    // The host's name varies with release and architecture, so the expected line is put together
    // anew in each round.
    EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kFailed,
                         "imports bool __cdecl oapiFoo(int), which " +
                             static_check::HostName(host, kArch) + " does not export"))
        << Lines(report);
    // A failed import check must not stop the others: the entry points are still read and
    // reported.
    EXPECT_TRUE(HasCheck(report, "entry points", Outcome::kPassed, "InitModule"));
  }
}

TEST(DllStaticCheck, TheVisualCppRuntimeIsNamedWithItsRedistributable) {
  // The front of the list is the 2016 host for x86 and the 2024 host for x64.
  const auto report = CheckModuleFile(CORVANE_VC_RUNTIME_DLL, For(Hosts().front()));
  EXPECT_TRUE(report.Passed()) << Lines(report);
  EXPECT_TRUE(HasCheck(report, "runtime", Outcome::kWarning,
                       std::string("needs VCRUNTIME140.dll, which comes with the Microsoft Visual "
                                   "C++ 2015-2022 Redistributable (") +
                           kArchName + ")"))
      << Lines(report);
}

}  // namespace
}  // namespace validate::testing
