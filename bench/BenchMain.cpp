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
  // The goals are the physical limits. An idle step is the call itself plus one load and one
  // comparison, which an empty function does not have: 1.0x is below what any code can do, 1.1x
  // is that one comparison. A due sample is its eight host calls plus the stores into four rings
  // and the schedule's update. A paint is its four number conversions plus the title, the
  // readout's composition and the graphs' host calls.
  corvane_bench::RatioReport report({
      {"opcTimestep, no sample due", "TimestepNoSampleDue", "EmptyExportedFunction", 1.1},
      {"opcTimestep, sample due", "TimestepSampleDue", "HostCallsOfOneSample", 1.3},
      {"opcPostStep, no sample due", "PostStepNoSampleDue", "EmptyExportedFunction", 1.1},
      {"opcPostStep, sample due", "PostStepSampleDue", "HostCallsOfOneSample", 1.3},
      {"Redraw, plot mode 0", "Paint", "ReadoutConversions", 1.5},
  });
  if (!report.RegisterPairs(kPairing, corvane_bench::FindModuleBenchmark)) return 1;
  benchmark::RunSpecifiedBenchmarks(&report);
  const bool ran = report.PrintRatios();
  benchmark::Shutdown();
  return ran ? 0 : 1;
}
