// Runs the checks, each in a child process of its own making (forked from a validator that has
// loaded nothing), so that a module that crashes or never returns ends that check only. The
// child runs under the call guard, whose would-crash or would-hang line names the call; it also
// reports each step before making it, so that the parent can still name where a child died that
// the guard could not report (a raw _exit, a sanitizer's end), or went silent past the bound,
// and goes on with the next check. A Windows DLL's child is the Microsoft-ABI host under Wine
// (validate/windows/Main.cpp), which speaks the same messages on its standard output and sends
// each picture's pixels for the validator to write.
#pragma once

#include <vector>

#include "Check.h"

namespace validate {

std::vector<Result> RunChecks(const Options& options);

}  // namespace validate
