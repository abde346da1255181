// The validator's Windows child: the Microsoft-ABI stand-in host, named Orbiter.exe so that a
// module's imports from "Orbiter.exe" bind to it, running the validator's checks on a DLL under
// Wine. The validator (Runner.cpp) starts it as
//
//   wine Orbiter.exe --first N --level L --seed S --host 2016|2024 --call-timeout T [--out DIR]
//       MODULE
//
// and reads its standard output: the same one-line messages as from a Linux child, the guard's
// line when the module crashes or hangs, and each picture's pixels (PictureMessage.cpp). It runs
// checks N and on, up to level L.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Guard.h"
#include "simhost/windows/msabi/MicrosoftAbiHost.h"
#include "simhost/windows/msabi/ModuleHeap.h"
#include "validate/Check.h"
#include "validate/PipeReporter.h"

namespace {

constexpr int kUsage = 2;

// A path as the validator gives it (a Linux one) as Wine's drive Z: names it.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

bool Parse(int argc, char** argv, validate::Options& options, std::size_t& first) {
  bool haveModule = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (word.rfind("--", 0) != 0) {
      options.module = WindowsPath(word);
      haveModule = true;
      continue;
    }
    if (!hasValue) return false;
    const char* value = argv[++i];
    if (word == "--first") {
      first = std::strtoul(value, nullptr, 10);
    } else if (word == "--level") {
      options.level = std::atoi(value);
    } else if (word == "--seed") {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (word == "--host") {
      options.host = std::strcmp(value, "2016") == 0 ? simhost::Host::Release::Orbiter2016
                                                     : simhost::Host::Release::Orbiter2024;
    } else if (word == "--out") {
      options.outDir = value;  // the validator's folder: it writes the pictures there
    } else if (word == "--call-timeout") {
      options.callTimeout = std::atof(value);
    } else {
      return false;
    }
  }
  options.arch = sizeof(void*) == 4 ? "x86" : "x64";
  return haveModule && options.callTimeout > 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines as written: no carriage returns added.
  _setmode(STDOUT_FILENO, _O_BINARY);
  validate::Options options;
  std::size_t first = 0;
  if (!Parse(argc, argv, options, first)) {
    const char usage[] =
        "usage: Orbiter.exe --first N --level L --seed S --host 2016|2024 --call-timeout T "
        "[--out DIR] MODULE\n";
    [[maybe_unused]] const int written = ::write(STDERR_FILENO, usage, sizeof usage - 1);
    return kUsage;
  }
  simhost::Host& host = simhost::Host::Get();
  simhost::BehaveAsMicrosoftAbiHost(host);
  // The module's heap (above 4 GiB on x64, where a handler result cut to 32 bits shows).
  host.beforeModuleStarts = [](HINSTANCE module) { simhost::UseModuleHeap(module); };
  validate::InstallWindowsGuard(static_cast<long long>(options.callTimeout * 1000));
  validate::PipeReporter reporter(STDOUT_FILENO);
  const std::vector<validate::Check>& checks = validate::AllChecks();
  for (std::size_t i = first; i < checks.size(); ++i) {
    if (checks[i].level > options.level) continue;
    reporter.Calling("check " + std::to_string(i));
    checks[i].run(options, reporter);
  }
  reporter.Calling("done");
  // No destructors, no exit handlers: the module may have left anything behind.
  std::_Exit(0);
}
