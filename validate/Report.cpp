/*
 * Turns a list of results into a text report, a JSON file and an exit status. Both writers get the
 * status from ExitStatus, so the text and the JSON agree on it. The JSON goes through WriteWhole,
 * which puts it at the requested path only once it is complete.
 */
#include "Report.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "WholeFile.h"

namespace validate {

namespace {

// Any release other than Orbiter2016 is shown as 2024.
const char* HostName(const Options& options) {
  return options.host == simhost::Host::Release::Orbiter2016 ? "2016" : "2024";
}

}  // namespace

const char* KindName(FailureKind kind) {
  switch (kind) {
    case FailureKind::None:
      return "none";
    case FailureKind::WouldCrash:
      return "would-crash";
    case FailureKind::WouldHang:
      return "would-hang";
    case FailureKind::ReadsGarbage:
      return "would-read-garbage";
    case FailureKind::CannotLoad:
      return "cannot-load";
    case FailureKind::Misbehaves:
      return "misbehaves";
  }
  // Reached only by a value outside the enumerators, which is possible because a child's message
  // carries the kind as a plain number that Runner.cpp casts back.
  return "?";
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Passed:
      return "passed";
    case Outcome::Failed:
      return "failed";
    case Outcome::Skipped:
      return "skipped";
  }
  return "?";
}

// Gives 0 when nothing failed, also for an empty list; skipped results do not count. A failure
// affects the status only through a kind listed in the table, so a new kind needs a row here.
int ExitStatus(const std::vector<Result>& results) {
  // The gravest kind decides: a crash before a hang, before a load failure, before garbage
  // read, before any other misbehaviour.
  constexpr std::pair<FailureKind, int> kStatuses[] = {
      {FailureKind::WouldCrash, 3},   {FailureKind::WouldHang, 4},  {FailureKind::CannotLoad, 5},
      {FailureKind::ReadsGarbage, 6}, {FailureKind::Misbehaves, 7},
  };
  // The kinds form the outer loop, so the table's order decides and not the order of the results:
  // with a Misbehaves failure first and a WouldHang failure after it, the pass for hangs comes
  // earlier and returns 4, not 7.
  for (const auto& [kind, status] : kStatuses) {
    for (const Result& result : results)
      if (result.outcome == Outcome::Failed && result.kind == kind) return status;
  }
  return 0;
}

void WriteReport(std::ostream& out, const Options& options, const std::vector<Result>& results) {
  out << "corvane-validate " << options.module << ": level " << options.level << ", seed "
      << options.seed << ", host " << HostName(options) << ", " << options.arch << "\n";
  int passed = 0;
  int failed = 0;
  int skipped = 0;
  for (const Result& result : results) {
    switch (result.outcome) {
      case Outcome::Passed:
        ++passed;
        out << "PASS ";
        break;
      case Outcome::Failed:
        ++failed;
        out << "FAIL ";
        break;
      case Outcome::Skipped:
        ++skipped;
        out << "SKIP ";
        break;
    }
    out << "level " << result.level << " " << result.name << ": " << result.detail << "\n";
    // Journal, pictures and notes are printed whatever the outcome; an empty list prints nothing.
    for (const std::string& line : result.journal) out << "     | " << line << "\n";
    for (const std::string& picture : result.pictures) out << "     picture " << picture << "\n";
    for (const std::string& note : result.notes) out << "     " << note << "\n";
  }
  out << "Checked " << results.size() << ": " << passed << " passed, " << failed << " failed, "
      << skipped << " skipped; exit status " << ExitStatus(results) << "\n";
}

bool WriteJson(const std::string& path, const Options& options, const std::vector<Result>& results,
               std::string& error) {
  nlohmann::json checks = nlohmann::json::array();
  for (const Result& result : results) {
    checks.push_back({{"level", result.level},
                      {"name", result.name},
                      {"outcome", OutcomeName(result.outcome)},
                      {"kind", KindName(result.kind)},
                      {"detail", result.detail},
                      {"journal", result.journal},
                      {"pictures", result.pictures},
                      {"notes", result.notes}});
  }
  const nlohmann::json report = {{"module", options.module}, {"level", options.level},
                                 {"seed", options.seed},     {"host", HostName(options)},
                                 {"arch", options.arch},     {"status", ExitStatus(results)},
                                 {"checks", checks}};
  return WriteWhole(
      path,
      [&report](const std::string& temporary) {
        std::ofstream file(temporary, std::ios::trunc);
        // Details and journal lines can hold bytes that are not UTF-8; replacing them keeps dump
        // from throwing and losing the whole report.
        file << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        // Closing flushes the buffer, so a write error that shows only then, such as a full disk,
        // is still seen by the test below and the temporary file is dropped.
        file.close();
        return static_cast<bool>(file);
      },
      error);
}

}  // namespace validate
