// The checks' side of the validator's child protocol: one JSON line a message (a call about to be
// made, the subject of the calls that follow, a check's result), each written whole to a file
// descriptor. The Linux child writes it into its pipe, the Windows child onto its standard
// output; the validator reads both alike (Runner.cpp).
#pragma once

#include <string>

#include "Check.h"

namespace validate {

// Writes `line` whole to `fd`; ends the process when nobody reads any more.
void WriteLine(int fd, const std::string& line);

class PipeReporter : public Reporter {
 public:
  explicit PipeReporter(int fd) : fd_(fd) {}
  void Calling(const std::string& call) override;
  void Subject(const std::string& name) override;
  void Report(const Result& result) override;

 private:
  void Send(const std::string& line) { WriteLine(fd_, line); }
  int fd_;
};

}  // namespace validate
