// The static check of the stand-in host's ELF modules: made images checked against the real
// stand-in host library of this build, and Corvane's own CorvaneMFD.so.
#include <gtest/gtest.h>

#include "Checks.h"
#include "ImageBuilders.h"
#include "StaticCheck.h"

namespace validate::testing {
namespace {

using static_check::Arch;
using static_check::CheckModuleFile;
using static_check::CheckModuleImage;
using static_check::Outcome;
using static_check::StaticOptions;

StaticOptions StandIn() {
  StaticOptions options;
  options.arch = Arch::kX64;
  options.standInLibrary = CORVANE_SIMHOST_LIBRARY;
  return options;
}

// The sound module the tests start from. Each test changes its own copy in one respect, so the
// outcome it expects can be traced to that change.
ElfSpec Module() {
  ElfSpec spec;
  spec.needed = {"libc.so.6"};
  spec.defined = {"InitModule", "ExitModule", "opcPostStep"};
  spec.undefined = {{"_Z18oapiGetFocusObjectv"},
                    {"memcpy", "libc.so.6", "GLIBC_2.14"},
                    {"__cxa_finalize", "libc.so.6", "GLIBC_2.2.5", true},
                    {"_ITM_registerTMCloneTable", "", "", true}};
  return spec;
}

TEST(ElfStaticCheck, CorvanesOwnModulePassesAgainstTheStandIn) {
  const auto report = CheckModuleFile(CORVANE_MODULE_PATH, StandIn());
  EXPECT_TRUE(report.Passed()) << Lines(report);
  EXPECT_FALSE(report.HasWarnings()) << Lines(report);
  EXPECT_TRUE(HasCheck(report, "entry points", Outcome::kPassed,
                       "InitModule, ExitModule, opcPostStep, opcTimestep"));
  EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed));
}

TEST(ElfStaticCheck, AModuleWhoseSymbolsTheStandInAndItsLibrariesDefinePasses) {
  const auto report = CheckModuleImage(BuildElf(Module()), "Mode.so", StandIn());
  EXPECT_TRUE(report.Passed()) << Lines(report);
  EXPECT_TRUE(HasCheck(report, "runtime", Outcome::kPassed, "finds every library it needs"));
  // Imports keep the order of spec.undefined, weak ones included, which is what makes the indexes
  // below meaningful.
  ASSERT_EQ(report.imports.size(), 4u);
  EXPECT_EQ(report.imports[0].readable, "oapiGetFocusObject()");
  // ELF does not record which library a plain undefined symbol comes from. Only a version
  // requirement names one, so this is empty here and filled for memcpy.
  EXPECT_EQ(report.imports[0].library, "");
  EXPECT_EQ(report.imports[1].name, "memcpy");
  EXPECT_EQ(report.imports[1].library, "libc.so.6");
}

// The host's exports the stand-in does not model are there too, under the names a module built
// with g++ against the host's declarations imports (DWORD 32 bits, a callback, a member).
TEST(ElfStaticCheck, HostExportsAreDefinedModelledOrNot) {
  // The mangled names pin the parameter types. In oapiGetColour each j is an unsigned int, where
  // an unsigned long would give m. In oapiRegisterCustomCmd, S_ repeats the char* and S0_ the
  // void* from inside the callback, so it reads (char*, char*, void (*)(void*), void*).
  for (const char* symbol :
       {"_Z14oapiGetSimTimev", "_Z16oapiGetSketchpadPv", "_Z13oapiGetColourjjj",
        "_Z21oapiRegisterCustomCmdPcS_PFvPvES0_", "_ZNK6VESSEL7GetMassEv", "_ZN6VESSELC1EPvi",
        "_ZN4oapi9Sketchpad4TextEiiPKci", "_Z18oapiGetFocusObjectv"}) {
    ElfSpec spec = Module();
    spec.undefined.push_back({symbol});
    const auto report = CheckModuleImage(BuildElf(spec), "Mode.so", StandIn());
    EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed)) << symbol << "\n"
                                                                    << Lines(report);
    EXPECT_TRUE(report.missing.empty()) << symbol;
  }
}

TEST(ElfStaticCheck, ASymbolNobodyDefinesIsReportedDemangled) {
  ElfSpec spec = Module();
  spec.undefined.push_back({"_ZNK6VESSEL13GetFooDensityEv"});
  const auto report = CheckModuleImage(BuildElf(spec), "Mode.so", StandIn());
  EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kFailed,
                       "needs VESSEL::GetFooDensity() const, which the host does not export and no "
                       "library it needs defines: dlopen refuses the module"));
  // The report line shows the demangled name, but the missing list keeps the mangled one. A size
  // of one also shows that the weak symbols are not counted as missing.
  ASSERT_EQ(report.missing.size(), 1u);
  EXPECT_EQ(report.missing[0].name, "_ZNK6VESSEL13GetFooDensityEv");
}

TEST(ElfStaticCheck, ALibraryThatIsNowhereIsAFailure) {
  ElfSpec spec = Module();
  // No symbol is tied to this library, so the entry in the needed list must be enough for the
  // failure.
  spec.needed.push_back("libnowhere.so.3");
  const auto report = CheckModuleImage(BuildElf(spec), "Mode.so", StandIn());
  EXPECT_TRUE(
      HasCheck(report, "runtime", Outcome::kFailed, "needs libnowhere.so.3, which is not found"));
}

TEST(ElfStaticCheck, WithoutTheStandInLibraryTheSymbolsAreSkipped) {
  StaticOptions options = StandIn();
  options.standInLibrary.clear();
  const auto report = CheckModuleImage(BuildElf(Module()), "Mode.so", options);
  EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kSkipped, "no stand-in host library"));
  EXPECT_TRUE(HasCheck(report, "runtime", Outcome::kSkipped, "no stand-in host library"));
  // A path that cannot be read gives the same skipped outcome as no path, but the line must name
  // the file so that the two can be told apart.
  options.standInLibrary = "/nonexistent/libsimhost.so";
  EXPECT_TRUE(HasCheck(CheckModuleImage(BuildElf(Module()), "Mode.so", options), "host imports",
                       Outcome::kSkipped, "/nonexistent/libsimhost.so cannot be read"));
}

TEST(ElfStaticCheck, OtherMachinesKindsAndEntryPointsAreFailures) {
  struct Case {
    const char* name;
    ElfSpec spec;
    Arch arch;
    const char* check;
    const char* line;
  };
  ElfSpec arm = Module();
  arm.machine = 183;
  ElfSpec x86 = Module();
  // For a 32-bit spec BuildElf stops after the file header, so the machine must be judged from the
  // header before any table is looked for.
  x86.is64Bit = false;
  x86.machine = 3;
  ElfSpec program = Module();
  // ELF type 2 is a fixed-address executable, while a shared object has type 3.
  program.type = 2;
  ElfSpec noStart = Module();
  // A module that exports only a step callback gives the host nothing to start it with, so
  // opcPostStep alone does not count.
  noStart.defined = {"opcPostStep"};
  for (const Case& c :
       {Case{"arm", arm, Arch::kX64, "machine", "is built for AArch64"},
        Case{"x86", x86, Arch::kX64, "machine", "i386 (x86) (32-bit)"},
        Case{"as x86", Module(), Arch::kX86, "machine", "checked as x64, not x86"},
        Case{"program", program, Arch::kX64, "file", "not a shared object (type 2)"},
        Case{"no start", noStart, Arch::kX64, "entry points",
             "neither InitModule nor opcDLLInit"}}) {
    StaticOptions options = StandIn();
    options.arch = c.arch;
    const auto report = CheckModuleImage(BuildElf(c.spec), "Mode.so", options);
    EXPECT_TRUE(HasCheck(report, c.check, Outcome::kFailed, c.line)) << c.name;
  }
}

// The needed versions are looked up for every symbol: a file that claims thousands of them is
// refused rather than read in time that grows with their product.
TEST(ElfStaticCheck, TooManyNeededVersionsAreAnError) {
  ElfSpec spec = Module();
  // Each symbol has a version of its own, so BuildElf cannot share any of them. With the two GLIBC
  // versions from Module() the file needs 5002, which is over the limit of 4096.
  for (int i = 0; i < 5000; ++i) {
    const std::string number = std::to_string(i);
    spec.undefined.push_back(
        {std::string("f").append(number), "libc.so.6", std::string("V_").append(number)});
  }
  const auto report = CheckModuleImage(BuildElf(spec), "Mode.so", StandIn());
  EXPECT_TRUE(HasCheck(report, "file", Outcome::kFailed, "needs more than 4096 symbol versions"))
      << Lines(report);
}

// The section headers end the file: every cut takes some of what the check reads, and is an error
// rather than a shorter table read as if whole.
TEST(ElfStaticCheck, EveryTruncationIsAnError) {
  const auto image = BuildElf(Module());
  // Lengths run from the empty file to one byte short of the whole image. The last cut takes only
  // the final byte of the last section header and must still be an error.
  for (std::size_t length = 0; length < image.size(); ++length) {
    const auto report = CheckModuleImage(std::span(image.data(), length), "Mode.so", StandIn());
    // The assertion ends the test at the first bad length. Otherwise one fault could print a whole
    // report for each of the many lengths after it.
    ASSERT_TRUE(HasCheck(report, "file", Outcome::kFailed)) << length << "\n" << Lines(report);
    EXPECT_TRUE(report.imports.empty());
  }
}

}  // namespace
}  // namespace validate::testing
