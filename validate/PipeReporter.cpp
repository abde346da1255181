/*
 * Turns each reporter call into one JSON line tagged by "t" and writes it out before returning, so
 * a step is already announced when the module call that follows ends the process.
 */
#include "PipeReporter.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace validate {

namespace {

using Json = nlohmann::json;

// Indent -1 keeps the object on one line, and newlines inside strings are escaped; bytes that are
// not UTF-8 are replaced, where the default handler would throw.
std::string Line(const Json& message) {
  return message.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

void PipeReporter::Calling(const std::string& call) { Send(Line({{"t", "call"}, {"call", call}})); }

void PipeReporter::Subject(const std::string& name) {
  Send(Line({{"t", "subject"}, {"name", name}}));
}

void PipeReporter::Report(const Result& result) {
  Send(Line({{"t", "result"},
             {"level", result.level},
             {"name", result.name},
             {"outcome", static_cast<int>(result.outcome)},
             {"kind", static_cast<int>(result.kind)},
             {"detail", result.detail},
             {"journal", result.journal},
             {"pictures", result.pictures},
             {"notes", result.notes}}));
}

void WriteLine(int fd, const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    // A write may take only part of the line, so each turn resumes after the bytes already
    // written.
    const auto n = ::write(fd, line.data() + done, static_cast<unsigned>(line.size() - done));
    if (n <= 0) ::_exit(120);  // the validator is gone: nobody to report to
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace validate
