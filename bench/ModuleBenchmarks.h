// The module's benchmarks and their baselines, found by name (BenchMain pairs them).
#pragma once

#include <string_view>

#include "RatioReport.h"

namespace corvane_bench {

// Null for a name that is not one of them.
BenchmarkFunction FindModuleBenchmark(std::string_view name);

}  // namespace corvane_bench
