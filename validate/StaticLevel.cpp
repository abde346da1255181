/*
 * Checks the module file without loading it, translating the validator's options into the static
 * checker's terms and its findings back into results. The report also tells whether the later
 * levels may load the module and whether it is a Windows DLL.
 */
#include "StaticLevel.h"

#include <dlfcn.h>

#include "simhost/Host.h"
#include "static/StaticCheck.h"

namespace validate {

namespace {

namespace sc = static_check;

// The stand-in host's own shared library, whose symbols a module's undefined ones bind to.
std::filesystem::path StandInLibrary() {
  // Finds the library at run time, by asking the dynamic linker which file holds the address of a
  // host function; an empty path means it could not tell.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&simhost::Host::Get), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

Result ResultOf(const sc::Check& check) {
  Result result;
  result.level = 0;
  result.name = check.name;
  result.detail = check.line;
  // A pass and a warning both leave the outcome at Result's default. A failure becomes CannotLoad,
  // which ExitStatus turns into 5.
  switch (check.outcome) {
    case sc::Outcome::kPassed:
      break;
    case sc::Outcome::kWarning:
      // Loads in the host, but may not on a pilot's machine: said, not failed.
      result.detail = "warning: " + check.line;
      break;
    case sc::Outcome::kFailed:
      result.outcome = Outcome::Failed;
      result.kind = FailureKind::CannotLoad;
      break;
    case sc::Outcome::kSkipped:
      result.outcome = Outcome::Skipped;
      break;
  }
  return result;
}

}  // namespace

StaticLevel RunStaticLevel(const Options& options) {
  sc::StaticOptions check;
  check.host = options.host == simhost::Host::Release::Orbiter2016 ? sc::HostRelease::k2016
                                                                   : sc::HostRelease::k2024;
  // Any architecture other than "x86" is checked as x64.
  check.arch = options.arch == "x86" ? sc::Arch::kX86 : sc::Arch::kX64;
  check.standInLibrary = StandInLibrary();
  const sc::StaticReport report = sc::CheckModuleFile(options.module, check);
  StaticLevel level;
  for (const sc::Check& c : report.checks) level.results.push_back(ResultOf(c));
  level.passed = report.Passed();
  level.isWindowsDll = report.format == sc::FileFormat::kPe;
  return level;
}

}  // namespace validate
