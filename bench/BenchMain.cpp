// Runs the module benchmarks and prints each as a ratio to its baseline. Google Benchmark's
// flags apply (scripts/bench asks for repetitions, so that medians are compared).
#include "LoadedModules.h"
#include "RatioReport.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  corvane_bench::Modules();  // loaded before any measurement
  corvane_bench::RatioReport report;
  benchmark::RunSpecifiedBenchmarks(&report);
  const bool complete = report.PrintRatios({
      {"opcTimestep, no sample due", "TimestepNoSampleDue", "EmptyExportedFunction", 1.5},
      {"opcTimestep, sample due", "TimestepSampleDue", "HostCallsOfOneSample", 2.0},
      {"Redraw, plot mode 0", "Paint", "ReadoutConversions", 1.5},
  });
  benchmark::Shutdown();
  return complete ? 0 : 1;
}
