// Level 0: what the module file tells before anything is loaded (validate/static), as results of
// the report. A module that fails here is not loaded: its later levels are skipped.
#pragma once

#include <vector>

#include "Check.h"

namespace validate {

struct StaticLevel {
  std::vector<Result> results;
  bool passed = false;  // no check failed: the module may be loaded
  bool isWindowsDll = false;
};

StaticLevel RunStaticLevel(const Options& options);

}  // namespace validate
