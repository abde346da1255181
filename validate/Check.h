// What the validator checks and what it found: each check belongs to a level, runs on a fresh
// stand-in host with the module loaded anew, and reports one or more results (one per display
// mode, where it checks each mode).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simhost/Host.h"

namespace validate {

struct Options {
  std::string module;
  int level = 4;
  std::uint64_t seed = 1;
  simhost::Host::Release host = simhost::Host::Release::Orbiter2024;
  std::string arch = "x64";
  std::optional<std::string> outDir;  // a picture of each painted display goes there
  double callTimeout = 5.0;           // seconds a single call into the module may take
  // A Windows DLL's checks run under Wine in the Microsoft-ABI host of this folder (its
  // Orbiter.exe); a Linux module's run in the validator's own children.
  std::optional<std::string> windowsHost;
};

enum class Outcome { Passed, Failed, Skipped };

// Each kind of failure has an exit status of its own (see ExitStatus).
enum class FailureKind { None, WouldCrash, WouldHang, ReadsGarbage, CannotLoad, Misbehaves };

struct Result {
  int level = 1;
  std::string name;  // "paint \"Corvane\""
  Outcome outcome = Outcome::Passed;
  FailureKind kind = FailureKind::None;
  std::string detail;  // what was seen: the host's would-crash text, or why it was skipped
  std::vector<std::string> journal;  // the journal's lines leading to a failure
  std::vector<std::string> pictures;
  // What the module called of the host's exports that the stand-in does not model, in the
  // check: "not modelled: NAME (N calls)". The host has them, so they fail nothing; the
  // defined values they returned were what the module went on with.
  std::vector<std::string> notes;
};

// The status the program exits with: 0 when every check passed (or was skipped), else the status
// of the gravest kind among the failures.
int ExitStatus(const std::vector<Result>& results);
const char* KindName(FailureKind kind);
const char* OutcomeName(Outcome outcome);

// How a running check tells the validator what it is doing and what it found.
class Reporter {
 public:
  virtual ~Reporter() = default;
  // About to call into the module: `call` names what the host calls ("Update", "opcPostStep").
  virtual void Calling(const std::string& call) = 0;
  // What the calls from now on are part of: the name a crash or hang in them is reported under
  // ("paint \"Corvane\""); each check starts under its own name.
  virtual void Subject(const std::string& name) = 0;
  virtual void Report(const Result& result) = 0;
};

struct Check {
  int level;
  std::string name;
  std::function<void(const Options&, Reporter&)> run;
};

// Every check of levels 1 to 4, in the order they run.
const std::vector<Check>& AllChecks();

}  // namespace validate
