// Level 0 of the validator: what can be told of a display-mode module from its file alone, before
// anything is loaded. For a Windows DLL: its format and machine against the chosen host, the host
// entry points it exports, the names it imports by DLL, every import from Orbiter.exe against the
// host's export table (a name the host lacks is reported undecorated: the Windows loader would
// refuse the module, and Wine would bind it to a stub that aborts at its first call), and the
// runtime DLLs it needs that a pilot's Windows may lack. For the stand-in's ELF shared object: its
// machine, entry points, and the undefined symbols that neither the stand-in host (which defines
// every export of the host's list, modelled or a counting stub) nor the libraries the module
// needs define.
//
//   validate::static_check::StaticOptions options;
//   options.host = validate::static_check::HostRelease::k2016;
//   options.arch = validate::static_check::Arch::kX86;
//   const auto report = validate::static_check::CheckModuleFile("CorvaneMFD.dll", options);
//   for (const auto& check : report.checks) std::puts(FormatCheck(check).c_str());
//   return report.Passed() ? 0 : 1;
//
// Nothing here throws or aborts on a file's content: a truncated, damaged or hostile file gives a
// failed "file" check saying what is wrong and where, and the checks that need the file's tables
// are reported skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace validate::static_check {

enum class HostRelease { k2016, k2024 };
enum class Arch { kX86, kX64 };

enum class Outcome {
  kPassed,
  kWarning,  // loads in the host, but may not on a pilot's machine, or a part of it never runs
  kFailed,   // the host refuses, crashes or never runs the module
  kSkipped,  // could not be checked (the line says why)
};

struct Check {
  std::string name;  // "file", "machine", "entry points", "imports", "host imports", "runtime"
  Outcome outcome = Outcome::kPassed;
  std::string line;  // one sentence, e.g. "imports bool __cdecl oapiFoo(int), which the 2016 host
                     // does not export"
};

enum class FileFormat { kUnknown, kPe, kElf };

struct ModuleImport {
  std::string library;   // "Orbiter.exe"; for ELF, the version's library when known, else empty
  std::string name;      // as in the file: decorated (or "#12" for an import by ordinal)
  std::string readable;  // undecorated
};

struct StaticOptions {
  HostRelease host = HostRelease::k2016;
  Arch arch = Arch::kX86;
  // ELF only. The stand-in host's shared library, whose exported symbols the module's undefined
  // ones bind to (without it the check of those symbols is skipped), and the folders where the
  // libraries the module needs are looked for after its own run path.
  std::filesystem::path standInLibrary;
  std::vector<std::filesystem::path> librarySearchPath = {"/lib/x86_64-linux-gnu",
                                                          "/usr/lib/x86_64-linux-gnu",
                                                          "/lib64",
                                                          "/usr/lib64",
                                                          "/lib",
                                                          "/usr/lib"};
};

struct StaticReport {
  FileFormat format = FileFormat::kUnknown;
  std::vector<Check> checks;
  std::vector<std::string> exports;    // every exported name
  std::vector<std::string> libraries;  // the DLLs (DT_NEEDED libraries) the module needs
  std::vector<ModuleImport> imports;   // every import (ELF: every undefined symbol)
  std::vector<ModuleImport> missing;   // imports that nothing the host provides defines

  // True when no check failed (warnings and skips pass).
  bool Passed() const;
  bool HasWarnings() const;
};

// Reads the file (at most 512 MiB) and checks it. A file that cannot be read is a failed "file"
// check naming the path and the reason.
StaticReport CheckModuleFile(const std::filesystem::path& file, const StaticOptions& options);
// The same checks on an image in memory; `name` stands for the file in the lines.
StaticReport CheckModuleImage(std::span<const std::uint8_t> image, std::string_view name,
                              const StaticOptions& options);

// "passed: <line>", "WARNING: <line>", "FAILED: <line>", "skipped: <line>".
std::string FormatCheck(const Check& check);
std::string_view OutcomeName(Outcome outcome);

// "the 2016 host", "the 2024 x64 host", "the 2024 x86 host".
std::string HostName(HostRelease host, Arch arch);

}  // namespace validate::static_check
