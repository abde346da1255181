// Runs the module benchmarks against their baselines in alternating pairs and prints each
// comparison as the median of its paired ratios. Google Benchmark's flags apply
// (--benchmark_filter=Paint runs only the comparison of Paint with its baseline).
#include "LoadedModules.h"
#include "ModuleBenchmarks.h"
#include "RatioReport.h"

namespace {

// 61 pairs of runs of at least 5 ms per side: about 5 s in all, and runs short enough that load
// seldom changes between the two sides of a pair.
constexpr corvane_bench::Pairing kPairing{61, 0.005};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  corvane_bench::Modules();  // loaded before any measurement
  // The opcTimestep rows come first: once opcPostStep has been called, opcTimestep no longer
  // records, as in a host that calls both.
  corvane_bench::RatioReport report({
      {"opcTimestep, no sample due", "TimestepNoSampleDue", "EmptyExportedFunction", 1.0},
      {"opcTimestep, sample due", "TimestepSampleDue", "HostCallsOfOneSample", 1.2},
      {"opcPostStep, no sample due", "PostStepNoSampleDue", "EmptyExportedFunction", 1.0},
      {"opcPostStep, sample due", "PostStepSampleDue", "HostCallsOfOneSample", 1.2},
      {"Redraw, plot mode 0", "Paint", "ReadoutConversions", 1.5},
  });
  if (!report.RegisterPairs(kPairing, corvane_bench::FindModuleBenchmark)) return 1;
  benchmark::RunSpecifiedBenchmarks(&report);
  const bool ran = report.PrintRatios();
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
