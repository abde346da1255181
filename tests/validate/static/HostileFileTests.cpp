// Files that are not modules, or modules cut short or damaged: each gives a failed "file" check
// saying what is wrong and where, the checks that need its tables skipped, and never a crash, a
// hang or a read outside the image (the dev tier runs these under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Checks.h"
#include "ImageBuilders.h"
#include "StaticCheck.h"

namespace validate::testing {
namespace {

using static_check::Arch;
using static_check::CheckModuleFile;
using static_check::CheckModuleImage;
using static_check::HostRelease;
using static_check::Outcome;
using static_check::StaticOptions;
using static_check::StaticReport;

StaticOptions X86Options() {
  StaticOptions options;
  options.host = HostRelease::k2016;
  options.arch = Arch::kX86;
  return options;
}

PeSpec Module() {
  PeSpec spec;
  spec.exports = {"InitModule", "opcPostStep"};
  spec.imports = {
      {"Orbiter.exe", {"?oapiGetFocusObject@@YAPAXXZ", "?InitLib@@YAXPAUHINSTANCE__@@@Z"}},
      {"KERNEL32.dll", {"GetProcAddress"}}};
  return spec;
}

void ExpectUnreadable(const StaticReport& report, const std::string& why) {
  EXPECT_FALSE(report.Passed());
  EXPECT_TRUE(HasCheck(report, "file", Outcome::kFailed, why));
  for (const char* check : {"machine", "entry points", "imports", "host imports", "runtime"}) {
    EXPECT_TRUE(HasCheck(report, check, Outcome::kSkipped, "not checked")) << check;
  }
}

TEST(HostileFiles, ThatAreNoModuleAreNamedAsSuch) {
  const std::vector<std::uint8_t> empty;
  ExpectUnreadable(CheckModuleImage(empty, "empty.dll", X86Options()),
                   "empty.dll is neither a Windows DLL (PE) nor an ELF shared object (0 bytes)");
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  ExpectUnreadable(CheckModuleImage(text, "notes.dll", X86Options()), "neither a Windows DLL");
  std::vector<std::uint8_t> dosOnly(64, 0);
  dosOnly[0] = 'M';
  dosOnly[1] = 'Z';
  dosOnly[0x3c] = 0x40;
  ExpectUnreadable(CheckModuleImage(dosOnly, "dos.exe", X86Options()),
                   "the PE header at offset 0x40 lies beyond the end of the file (64 bytes)");
  std::vector<std::uint8_t> badSignature = dosOnly;
  badSignature.resize(0x100, 0);
  ExpectUnreadable(CheckModuleImage(badSignature, "dos.exe", X86Options()),
                   "has no PE signature at offset 0x40");
}

TEST(HostileFiles, MissingOrUnreadablePathsAreNamed) {
  ExpectUnreadable(CheckModuleFile("/nonexistent/Mode.dll", X86Options()),
                   "/nonexistent/Mode.dll does not exist");
  ExpectUnreadable(CheckModuleFile("/", X86Options()), "/ is not a regular file");
}

// Every prefix of a module file whose tables end the file: each cut takes bytes the check reads,
// and is an error naming what lies beyond the end, never a shorter table read as if whole.
TEST(HostileFiles, EveryTruncationIsAnError) {
  auto x64 = X64(Module());
  x64.imports[0].second = {"?oapiGetFocusObject@@YAPEAXXZ"};
  for (const auto& image : {BuildPe(Module()), BuildPe(x64)}) {
    for (std::size_t length = 0; length < image.size(); ++length) {
      const std::span<const std::uint8_t> prefix(image.data(), length);
      const auto report = CheckModuleImage(prefix, "Mode.dll", X86Options());
      ASSERT_TRUE(HasCheck(report, "file", Outcome::kFailed)) << "cut at " << length;
      EXPECT_TRUE(report.imports.empty());
    }
  }
}

TEST(HostileFiles, CountsThatPointOutsideTheFileAreErrorsNotLoops) {
  auto image = BuildPe(Module());
  // The export directory's name count and the first import descriptor's name table, patched.
  const std::uint32_t exportRva = image[0x44 + 20 + 96] | image[0x44 + 20 + 97] << 8 |
                                  image[0x44 + 20 + 98] << 16 | image[0x44 + 20 + 99] << 24;
  const std::size_t exportAt = 0x200 + (exportRva - 0x1000);
  auto huge = image;
  std::memset(&huge[exportAt + 24], 0xff, 4);
  EXPECT_TRUE(HasCheck(CheckModuleImage(huge, "Mode.dll", X86Options()), "file", Outcome::kFailed,
                       "declares 4294967295 exported names"));
  auto outside = image;
  std::memset(&outside[exportAt + 32], 0x7f, 4);
  EXPECT_TRUE(HasCheck(CheckModuleImage(outside, "Mode.dll", X86Options()), "file",
                       Outcome::kFailed, "export name table whose entry 0 lies outside"));
}

TEST(HostileFiles, RandomDamageNeverCrashesAndAlwaysSaysWhatItFound) {
  std::mt19937 random(20261219);
  const auto pe = BuildPe(Module());
  ElfSpec elfSpec;
  elfSpec.needed = {"libc.so.6"};
  elfSpec.defined = {"InitModule"};
  elfSpec.undefined = {{"memcpy", "libc.so.6", "GLIBC_2.14"}, {"_Z18oapiGetFocusObjectv"}};
  const auto elf = BuildElf(elfSpec);
  StaticOptions elfOptions;
  elfOptions.arch = Arch::kX64;
  for (int round = 0; round < 3000; ++round) {
    auto image = round % 2 == 0 ? pe : elf;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) {
      image[random() % image.size()] = static_cast<std::uint8_t>(random());
    }
    const auto report =
        CheckModuleImage(image, "Damaged", round % 2 == 0 ? X86Options() : elfOptions);
    ASSERT_FALSE(report.checks.empty());
    EXPECT_EQ(report.checks.front().name, "file");
    EXPECT_FALSE(report.checks.front().line.empty());
  }
}

}  // namespace
}  // namespace validate::testing
