// corvane-validate: runs any display-mode module through the stand-in host, level by level, and
// reports what the released hosts would make of it.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "Report.h"
#include "Runner.h"
#include "StaticLevel.h"

namespace {

constexpr int kUsageStatus = 2;

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Wine's program, from PATH, as the child runs it.
bool WineOnPath() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && ::access((folder + "/wine").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The Microsoft-ABI host of the module's architecture beside this build: the release or dev
// build's validator finds build/msvc-<arch>/validate-host, the msvc build's own validator
// (build/msvc-<arch>/validator) its sibling folder.
std::string DefaultWindowsHost(const std::string& arch) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "validate-host";
  std::string folder(self, static_cast<std::size_t>(n));
  folder = folder.substr(0, folder.rfind('/'));
  const std::string sibling = folder + "/../validate-host";
  if (IsFile(sibling + "/Orbiter.exe")) return Absolute(sibling);
  return folder + "/../msvc-" + arch + "/validate-host";
}

int Validate(int argc, char** argv) {
  validate::Options options;
  std::string host = "2024";
  std::optional<std::string> json;
  CLI::App app{
      "Runs a display-mode module through the stand-in host, level by level: 0 its file, "
      "1 load, 2 each mode's display, 3 time, 4 hostile data. Exit status 0 when every check "
      "passed; 3 would crash, 4 would hang, 5 cannot load, 6 would read garbage, "
      "7 misbehaves; 2 for a wrong command line.",
      "corvane-validate"};
  app.add_option("MODULE", options.module,
                 "the module binary: a .so of the stand-in's, or a Windows DLL (run under Wine)")
      ->required();
  app.add_option("--level", options.level,
                 "the highest level to run (0 to 4; a level includes "
                 "those below)")
      ->check(CLI::Range(0, 4));
  app.add_option("--seed", options.seed, "the seed of level 4's hostile data");
  app.add_option("--host", host, "the host release whose Sketchpad paints MFD2 displays")
      ->check(CLI::IsMember({"2016", "2024"}));
  app.add_option("--arch", options.arch, "the module's architecture")
      ->check(CLI::IsMember({"x86", "x64"}));
  app.add_option("--json", json, "also write the report as JSON to this file");
  app.add_option("--out", options.outDir,
                 "write a picture of each painted display into this "
                 "folder (it must exist)");
  std::optional<std::string> windowsHost;
  app.add_option("--windows-host", windowsHost,
                 "the folder of the Microsoft-ABI host (Orbiter.exe) that runs a DLL's levels 1 "
                 "to 4 under Wine (default: build/msvc-<arch>/validate-host beside this build)");
  app.add_option("--call-timeout", options.callTimeout,
                 "seconds a single call into the module may take before it counts as a hang")
      ->check(CLI::Range(0.1, 600.0));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageStatus;
  }
  options.host =
      host == "2016" ? simhost::Host::Release::Orbiter2016 : simhost::Host::Release::Orbiter2024;

  struct stat info {};
  if (::stat(options.module.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::cerr << "corvane-validate: " << options.module << ": no such module file\n";
    return kUsageStatus;
  }
  // A bare file name is the file in this folder, as the user means it: the dynamic loader would
  // look for it along the library path instead.
  if (options.module.find('/') == std::string::npos) options.module = "./" + options.module;
  if (options.outDir && (::stat(options.outDir->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    std::cerr << "corvane-validate: --out " << *options.outDir << ": no such folder\n";
    return kUsageStatus;
  }
  // Level 0 reads the file alone; only a module it passes is loaded.
  validate::StaticLevel file = validate::RunStaticLevel(options);
  std::vector<validate::Result> results = std::move(file.results);
  const std::string own = sizeof(void*) == 4 ? "x86" : "x64";
  const auto skipRest = [&](const std::string& why) {
    results.push_back(
        {1, "load", validate::Outcome::Skipped, validate::FailureKind::None, why, {}, {}, {}});
  };
  if (options.level == 0) {
    // Nothing more asked for.
  } else if (!file.passed) {
    skipRest("level 0 failed: the host would not run the module, so it is not loaded");
  } else if (file.isWindowsDll) {
    // Levels 1 to 4 of a DLL run in the Microsoft-ABI host under Wine, a child per run of checks
    // as for a .so.
    const std::string folder = windowsHost ? *windowsHost : DefaultWindowsHost(options.arch);
    if (!IsFile(folder + "/Orbiter.exe")) {
      std::cerr << "corvane-validate: no Microsoft-ABI host at " << folder
                << "/Orbiter.exe: build it with the msvc-" << options.arch
                << " preset (cmake --preset msvc-" << options.arch
                << " && cmake --build --preset msvc-" << options.arch
                << "), or name its folder with --windows-host\n";
      return kUsageStatus;
    }
    if (!WineOnPath()) {
      std::cerr << "corvane-validate: a DLL's levels 1 to 4 run under Wine, and no wine is on "
                   "PATH\n";
      return kUsageStatus;
    }
    options.windowsHost = Absolute(folder);
    std::vector<validate::Result> loaded = validate::RunChecks(options);
    results.insert(results.end(), loaded.begin(), loaded.end());
  } else if (options.arch != own) {
    results.push_back({1,
                       "load",
                       validate::Outcome::Failed,
                       validate::FailureKind::CannotLoad,
                       "this validator hosts " + own + " modules (asked: " + options.arch + ")",
                       {},
                       {},
                       {}});
  } else {
    std::vector<validate::Result> loaded = validate::RunChecks(options);
    results.insert(results.end(), loaded.begin(), loaded.end());
  }
  validate::WriteReport(std::cout, options, results);
  if (json) {
    std::string error;
    if (!validate::WriteJson(*json, options, results, error)) {
      std::cerr << "corvane-validate: " << error << "\n";
      return kUsageStatus;
    }
  }
  return validate::ExitStatus(results);
}

}  // namespace

int main(int argc, char** argv) {
  // Whatever goes wrong inside ends here, in one line: no exception leaves the program.
  try {
    return Validate(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "corvane-validate: internal failure: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "corvane-validate: internal failure: an unknown exception\n";
  }
  return 1;
}
