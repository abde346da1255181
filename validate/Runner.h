// Runs the checks, each in a child process of its own making (forked from a validator that has
// loaded nothing), so that a module that crashes or never returns ends that check only: the
// child reports each call into the module before making it, and the parent turns a child that
// dies, or stays silent in one call longer than the bound, into the host's would-crash or
// would-hang result for that call, and goes on with the next check.
#pragma once

#include <vector>

#include "Check.h"

namespace validate {

std::vector<Result> RunChecks(const Options& options);

}  // namespace validate
