#include "RatioReport.h"

#include <unistd.h>

#include <cstdio>

namespace corvane_bench {

// In colour on a terminal only, so that a saved table reads as plain text.
RatioReport::RatioReport()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReport::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool aggregate = run.run_type == Run::RT_Aggregate;
    // With repetitions, the median stands for the benchmark; without, its one run does.
    if (aggregate && run.aggregate_name != "median") continue;
    Result& result = results_[run.run_name.function_name];
    if (result.fromAggregate && !aggregate) continue;
    result.nanoseconds = run.GetAdjustedCPUTime() *
                         benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                         benchmark::GetTimeUnitMultiplier(run.time_unit);
    const auto allocations = run.counters.find("allocs/call");
    result.allocationsPerCall = allocations != run.counters.end() ? allocations->second.value : 0.0;
    result.fromAggregate = aggregate;
  }
}

bool RatioReport::PrintRatios(const std::vector<Comparison>& comparisons) const {
  std::printf("\n%-34s %12s %12s %8s %6s %13s\n", "measured against baseline", "measured ns",
              "baseline ns", "ratio", "goal", "allocs/call");
  bool complete = true;
  for (const Comparison& c : comparisons) {
    const auto measured = results_.find(c.measured);
    const auto baseline = results_.find(c.baseline);
    if (measured == results_.end() || baseline == results_.end()) {
      std::printf("%-34s (not run)\n", c.what);
      complete = false;
      continue;
    }
    const double ratio = measured->second.nanoseconds / baseline->second.nanoseconds;
    std::printf("%-34s %12.2f %12.2f %7.2fx %5.1fx %13.3f  %s\n", c.what,
                measured->second.nanoseconds, baseline->second.nanoseconds, ratio, c.goal,
                measured->second.allocationsPerCall,
                ratio <= c.goal && measured->second.allocationsPerCall == 0.0 ? "meets goal"
                                                                              : "MISSES GOAL");
  }
  return complete;
}

}  // namespace corvane_bench
