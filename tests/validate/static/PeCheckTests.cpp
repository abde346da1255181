// The static check of Windows DLLs, on images made in memory: each case a module file with one
// property a host meets before it runs any of the module's code.
#include <gtest/gtest.h>

#include "Checks.h"
#include "ImageBuilders.h"
#include "StaticCheck.h"
#include "support/NamedCases.h"

namespace validate::testing {
namespace {

using static_check::Arch;
using static_check::CheckModuleImage;
using static_check::HostRelease;
using static_check::Outcome;
using static_check::StaticOptions;
using test_support::CaseName;
using test_support::PrintTo;

// Turns small module specs into PE images, runs the static check on them and compares the report
// with what a host would meet. Two sound specs, one for x86 and one for x64, are the common base,
// and helpers that take a spec by value change a single property of a copy. The parameterised
// suite builds each case's image, checks it for one host and architecture, and looks for one
// finding by check name, outcome and text. The plain tests around it cover what one finding cannot
// show: a report with no complaint, the list of missing imports, and imports that are not the
// host's concern.
StaticOptions Options(HostRelease host, Arch arch) {
  StaticOptions options;
  options.host = host;
  options.arch = arch;
  return options;
}

// A display module as the hosts expect one, with the imports of a small graph mode.
PeSpec SoundModule() {
  // The tests lean on the order and the counts here. Orbiter.exe must stay first, because the x64
  // variant replaces the names of entry 0, and oapiGetFocusObject must stay second in it, because
  // the sound-module test reads import 1. The 5, 1 and 2 names make the 8 imports expected there.
  PeSpec spec;
  spec.exports = {"ExitModule", "InitModule", "opcPostStep"};
  spec.imports = {{"Orbiter.exe",
                   {"?oapiRegisterMFDMode@@YAHAAUMFDMODESPECEX@@@Z", "?oapiGetFocusObject@@YAPAXXZ",
                    "??0GraphMFD@@QAE@KKPAVVESSEL@@@Z", "?Title@MFD@@QBEXPAUHDC__@@PBD@Z",
                    "?InitLib@@YAXPAUHINSTANCE__@@@Z"}},
                  {"KERNEL32.dll", {"GetProcAddress"}},
                  {"msvcrt.dll", {"memcpy", "_vsnprintf"}}};
  return spec;
}

// Only the Orbiter.exe names are replaced: C++ decoration spells pointers and member calls
// differently on x64 (PEAX for PAX, QEAA for QAE), while the plain C names from KERNEL32.dll and
// msvcrt.dll are the same on both architectures.
PeSpec SoundX64Module() {
  PeSpec spec = X64(SoundModule());
  spec.imports[0].second = {"?oapiRegisterMFDMode@@YAHAEAUMFDMODESPECEX@@@Z",
                            "?oapiGetFocusObject@@YAPEAXXZ", "??0GraphMFD@@QEAA@KKPEAVVESSEL@@@Z",
                            "?Title@MFD@@QEBAXPEAUHDC__@@PEBD@Z",
                            "?InitLib@@YAXPEAUHINSTANCE__@@@Z"};
  return spec;
}

// Appends a new entry even when the spec already imports from that library, so With(SoundModule(),
// "Orbiter.exe", ...) holds two Orbiter.exe entries: the five sound names, then the added ones.
PeSpec With(PeSpec spec, std::string library, std::vector<std::string> names) {
  spec.imports.emplace_back(std::move(library), std::move(names));
  return spec;
}

// Replaces the whole export list, so a case has to name every export it wants to keep;
// {"ExitModule", "opcPostStep"} is how a case loses InitModule.
PeSpec Exporting(PeSpec spec, std::vector<std::string> exports) {
  spec.exports = std::move(exports);
  return spec;
}

TEST(PeStaticCheck, ASoundModulePassesEveryCheckForEachHostItFits) {
  struct Fit {
    PeSpec spec;
    HostRelease host;
    Arch arch;
  };
  // The x86 module fits both releases, the x64 one only the 2024 host. One set of expectations
  // serves all three, so the report has to read the same whatever the decoration.
  for (const Fit& fit : {Fit{SoundModule(), HostRelease::k2016, Arch::kX86},
                         Fit{SoundModule(), HostRelease::k2024, Arch::kX86},
                         Fit{SoundX64Module(), HostRelease::k2024, Arch::kX64}}) {
    const auto report =
        CheckModuleImage(BuildPe(fit.spec), "Sound.dll", Options(fit.host, fit.arch));
    // Attaches the whole report to any expectation that fails in this round of the loop, which
    // also tells the three fits apart.
    SCOPED_TRACE(Lines(report));
    EXPECT_TRUE(report.Passed());
    EXPECT_FALSE(report.HasWarnings());
    EXPECT_TRUE(report.missing.empty());
    // The count covers the Orbiter.exe names alone: 5, not the 8 imports of the whole module.
    EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed, "every one of its 5 imports"));
    EXPECT_TRUE(
        HasCheck(report, "entry points", Outcome::kPassed, "InitModule, ExitModule, opcPostStep"));
    EXPECT_TRUE(HasCheck(report, "imports", Outcome::kPassed,
                         "Orbiter.exe (5), KERNEL32.dll (1), msvcrt.dll (2)"));
    // The runtime check lists the system DLLs and not Orbiter.exe, which the host imports check
    // deals with.
    EXPECT_TRUE(HasCheck(report, "runtime", Outcome::kPassed, "KERNEL32.dll, msvcrt.dll"));
    // An ASSERT, since the next line indexes the list and a shorter one would be read out of
    // bounds.
    ASSERT_EQ(report.imports.size(), 8u);
    // Both ?oapiGetFocusObject@@YAPAXXZ and ?oapiGetFocusObject@@YAPEAXXZ must come out as this
    // text, with no __ptr64 left from the x64 form.
    EXPECT_EQ(report.imports[1].readable, "void * __cdecl oapiGetFocusObject(void)");
  }
}

struct PeCase {
  std::string name;
  PeSpec spec;
  HostRelease host;
  Arch arch;
  std::string check;
  Outcome outcome;
  // Often only the telling part of the message, such as "built for ARM64", so a case does not
  // depend on the rest of the wording.
  std::string line;
};

// Carries only the parameter type; a case shares no state with another.
class PeFindings : public ::testing::TestWithParam<PeCase> {};

TEST_P(PeFindings, AreReportedWithTheirLine) {
  const PeCase& c = GetParam();
  const auto report = CheckModuleImage(BuildPe(c.spec), "Mode.dll", Options(c.host, c.arch));
  EXPECT_TRUE(HasCheck(report, c.check, c.outcome, c.line));
  // Ties the whole report to the one expected finding: a warning still passes and only kFailed
  // does not. A kWarning or kPassed case therefore also proves that no other check failed, which
  // is why its base spec must be sound in everything else.
  EXPECT_EQ(report.Passed(), c.outcome != Outcome::kFailed) << Lines(report);
}

// Stands for bool __cdecl oapiFoo(int). With no pointer and no member call in it, the decoration
// is the same on x86 and x64, so it can be missing from either host.
const std::string kMissing = "?oapiFoo@@YA_NH@Z";

INSTANTIATE_TEST_SUITE_P(
    Cases, PeFindings,
    ::testing::Values(
        PeCase{"ImportTheHostLacks", With(SoundModule(), "Orbiter.exe", {kMissing}),
               HostRelease::k2016, Arch::kX86, "host imports", Outcome::kFailed,
               "imports bool __cdecl oapiFoo(int), which the 2016 host does not export"},
        PeCase{"ImportTheHostLacksIn2024", With(SoundX64Module(), "ORBITER.EXE", {"?oapiFoo@@YA_NH@Z"}),
               HostRelease::k2024, Arch::kX64, "host imports", Outcome::kFailed,
               "imports bool __cdecl oapiFoo(int), which the 2024 x64 host does not export among "
               "the 2016 host's names"},
        // The x64 decoration of a name the x86 host has is another name.
        PeCase{"X64NameInAnX86Module", With(SoundModule(), "Orbiter.exe", {"?oapiGetFocusObject@@YAPEAXXZ"}),
               HostRelease::k2016, Arch::kX86, "host imports", Outcome::kFailed,
               "imports void * __cdecl oapiGetFocusObject(void), which the 2016 host does not export (the "
               "x64 host's name for it: the module was built against the x64 import library)"},
        PeCase{"ImportByOrdinal", With(SoundModule(), "Orbiter.exe", {"#12"}), HostRelease::k2016,
               Arch::kX86, "host imports", Outcome::kFailed, "imports ordinal 12 from Orbiter.exe"},
        PeCase{"VisualCppRuntime", With(SoundModule(), "VCRUNTIME140.dll", {"memset"}),
               HostRelease::k2016, Arch::kX86, "runtime", Outcome::kWarning,
               "needs VCRUNTIME140.dll, which comes with the Microsoft Visual C++ 2015-2022 "
               "Redistributable (x86)"},
        PeCase{"VisualCppLibrary", With(SoundX64Module(), "MSVCP140.dll", {"?_Xlength_error@std@@YAXPEBD@Z"}),
               HostRelease::k2024, Arch::kX64, "runtime", Outcome::kWarning,
               "Visual C++ 2015-2022 Redistributable (x64)"},
        PeCase{"UniversalCrt", With(SoundModule(), "api-ms-win-crt-runtime-l1-1-0.dll", {"_initterm"}),
               HostRelease::k2016, Arch::kX86, "runtime", Outcome::kWarning,
               "needs api-ms-win-crt-runtime-l1-1-0.dll, the Universal C Runtime"},
        PeCase{"DebugRuntime", With(SoundModule(), "MSVCP140D.dll", {"foo"}), HostRelease::k2016,
               Arch::kX86, "runtime", Outcome::kFailed, "a Visual C++ debug runtime"},
        PeCase{"LibraryOfItsOwn", With(SoundModule(), "lua5.1.dll", {"lua_pcall"}),
               HostRelease::k2016, Arch::kX86, "runtime", Outcome::kWarning,
               "needs lua5.1.dll, which neither Windows nor the host provides"},
        PeCase{"X64ModuleFor2016", SoundX64Module(), HostRelease::k2016, Arch::kX64, "machine",
               Outcome::kFailed, "the 2016 host is 32-bit (x86) only"},
        PeCase{"X64ModuleForAnX86Host", SoundX64Module(), HostRelease::k2024, Arch::kX86,
               "machine", Outcome::kFailed,
               "Mode.dll is built for x86-64 (x64), and the 2024 x86 host loads only i386 (x86) DLLs"},
        PeCase{"X86ModuleForAnX64Host", SoundModule(), HostRelease::k2024, Arch::kX64, "machine",
               Outcome::kFailed, "built for i386 (x86), and the 2024 x64 host loads only x86-64"},
        PeCase{"Arm64Module", [] { auto s = SoundX64Module(); s.machine = 0xaa64; return s; }(),
               HostRelease::k2024, Arch::kX64, "machine", Outcome::kFailed, "built for ARM64"},
        PeCase{"NoInitModule", Exporting(SoundModule(), {"ExitModule", "opcPostStep"}),
               HostRelease::k2016, Arch::kX86, "entry points", Outcome::kFailed,
               "exports neither InitModule nor opcDLLInit: the host never starts it"},
        PeCase{"InitModuleWithCxxLinkage",
               Exporting(SoundModule(), {"?InitModule@@YAXPAUHINSTANCE__@@@Z", "opcPostStep"}),
               HostRelease::k2016, Arch::kX86, "entry points", Outcome::kFailed,
               "it exports ?InitModule@@YAXPAUHINSTANCE__@@@Z (void __cdecl InitModule(struct "
               "HINSTANCE__*)), which a lookup by the plain name does not find"},
        PeCase{"InitModuleAsStdcall", Exporting(SoundModule(), {"_InitModule@4"}),
               HostRelease::k2016, Arch::kX86, "entry points", Outcome::kFailed,
               "it exports _InitModule@4"},
        PeCase{"OpcDllInitStartsIt", Exporting(SoundModule(), {"opcDLLInit", "opcDLLExit", "opcPreStep"}),
               HostRelease::k2016, Arch::kX86, "entry points", Outcome::kPassed,
               "exports the host entry points opcDLLInit, opcDLLExit, opcPreStep"},
        PeCase{"OnlyOpcTimestep", Exporting(SoundModule(), {"InitModule", "opcTimestep"}),
               HostRelease::k2016, Arch::kX86, "entry points", Outcome::kWarning,
               "it exports opcTimestep, which the 2016 and 2024 hosts never call"},
        PeCase{"OpcTimestepBesideOpcPostStep",
               Exporting(SoundModule(), {"InitModule", "opcTimestep", "opcPostStep"}),
               HostRelease::k2024, Arch::kX86, "entry points", Outcome::kPassed,
               "its opcTimestep is never called by the 2016 and 2024 hosts"},
        // The list names it "void * __thiscall VESSEL::GetHandle(void)const": with or without
        // the result's const, it cannot say.
        PeCase{"ResultConstTheListCannotShow",
               With(SoundModule(), "Orbiter.exe", {"?GetHandle@VESSEL@@QBEQAXXZ"}),
               HostRelease::k2016, Arch::kX86, "host imports", Outcome::kWarning,
               "imports public: void *const __thiscall VESSEL::GetHandle(void) const, which the "
               "host exports with or without the const of its result"},
        PeCase{"AProgramNotADll", [] { auto s = SoundModule(); s.dll = false; return s; }(),
               HostRelease::k2016, Arch::kX86, "file", Outcome::kFailed,
               "is a Windows program, not a DLL"}),
    CaseName());

TEST(PeStaticCheck, ListsEachImportTheHostLacksOnceAndLeavesTheOthersOut) {
  // Two unknown names join the five sound ones, so a list of exactly two proves both that nothing
  // is repeated and that the known names stay out.
  const auto spec = With(SoundModule(), "Orbiter.exe", {kMissing, "?oapiBar@@YAXXZ"});
  const auto report =
      CheckModuleImage(BuildPe(spec), "Mode.dll", Options(HostRelease::k2016, Arch::kX86));
  ASSERT_EQ(report.missing.size(), 2u) << Lines(report);
  // The missing imports keep the order in which the module imports them: oapiFoo, then oapiBar.
  EXPECT_EQ(report.missing[0].name, kMissing);
  EXPECT_EQ(report.missing[1].readable, "void __cdecl oapiBar(void)");
  EXPECT_TRUE(
      HasCheck(report, "host imports", Outcome::kFailed, "imports void __cdecl oapiBar(void)"));
  // One missing name is enough to rule out a passed result of the same check; the two must not
  // appear side by side.
  EXPECT_FALSE(HasCheck(report, "host imports", Outcome::kPassed));
}

TEST(PeStaticCheck, AnImportFromAnotherDllIsNotCheckedAgainstTheHost) {
  // The same decorated name imported from another module is that module's business.
  const auto spec = With(SoundModule(), "OtherMFD.dll", {kMissing});
  // Differs from the failing ImportTheHostLacks case only in the library name, so that name alone
  // must decide whether the host's list is consulted.
  const auto report =
      CheckModuleImage(BuildPe(spec), "Mode.dll", Options(HostRelease::k2016, Arch::kX86));
  EXPECT_TRUE(report.missing.empty()) << Lines(report);
  EXPECT_TRUE(HasCheck(report, "host imports", Outcome::kPassed));
}

}  // namespace
}  // namespace validate::testing
