// The validator's report: one line per check, the journal excerpt under each failure, the
// pictures written, and a closing count; and the same as JSON for CI.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Check.h"

namespace validate {

void WriteReport(std::ostream& out, const Options& options, const std::vector<Result>& results);
// False, with `error`, when the file cannot be written (it is written whole or not at all:
// WholeFile.h).
bool WriteJson(const std::string& path, const Options& options, const std::vector<Result>& results,
               std::string& error);

}  // namespace validate
