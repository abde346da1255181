/*
 * Turns each comparison into many short named runs, files every result by its name, and reduces
 * the pairs to one table row. RegisterPairs has to come first: it sizes sides_ and fills places_,
 * which ReportRuns uses to find the comparison, side and pair a result belongs to. PrintRatios
 * reads what was filed once the runs are over.
 */
#include "RatioReport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace corvane_bench {

namespace {

// NaN carries through division, so a pair that lacks either side yields a NaN ratio and drops out
// by itself.
constexpr double kNotRun = std::numeric_limits<double>::quiet_NaN();

// The value at fraction `at` (0 to 1) of the sorted values, between neighbours where it falls
// between two.
double Quantile(const std::vector<double>& sorted, double at) {
  // For 61 values the median sits at 0.5 * 60 = 30, exactly one value; for 4 values it sits at
  // 1.5, halfway between the second and third. The list must not be empty, or size() - 1 wraps
  // round.
  const double position = at * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // Stays on the last value when `at` is 1, where below + 1 would lie past the end.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double weight = position - static_cast<double>(below);
  return sorted[below] * (1.0 - weight) + sorted[above] * weight;
}

// Sorts its own copy, so the caller's values keep their order by pair.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return Quantile(values, 0.5);
}

// Drops the runs that never happened; a NaN would break the ordering std::sort relies on.
std::vector<double> RunValues(const std::vector<double>& perPair) {
  std::vector<double> values;
  for (double v : perPair) {
    if (!std::isnan(v)) values.push_back(v);
  }
  return values;
}

}  // namespace

// In colour on a terminal only, so that a saved table reads as plain text.
RatioReport::RatioReport(std::vector<Comparison> comparisons)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      comparisons_(std::move(comparisons)) {}

bool RatioReport::RegisterPairs(const Pairing& pairing,
                                BenchmarkFunction (*find)(std::string_view name)) {
  // Checks every name before registering any, so a failure leaves no half-registered set behind.
  for (const Comparison& c : comparisons_) {
    if (find(c.measured) == nullptr || find(c.baseline) == nullptr) {
      std::fprintf(stderr, "%s: no benchmark named %s or %s\n", c.what, c.measured, c.baseline);
      return false;
    }
  }
  const auto pairs = static_cast<std::size_t>(pairing.pairs);
  sides_.assign(comparisons_.size(), Sides{});
  for (std::size_t i = 0; i < comparisons_.size(); ++i) {
    const Comparison& c = comparisons_[i];
    sides_[i].measured.nanoseconds.assign(pairs, kNotRun);
    sides_[i].baseline.nanoseconds.assign(pairs, kNotRun);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
      // Measured first in even pairs, baseline first in odd ones: a load that rises or falls
      // through a pair favours neither side over the whole run.
      const bool measuredFirst = pair % 2 == 0;
      for (const bool measured : {measuredFirst, !measuredFirst}) {
        // Both sides are named after the measured benchmark, so that a filter keeps them together.
        const std::string name = std::string(c.measured) + "/pair:" + std::to_string(pair) +
                                 (measured ? "/measured" : std::string("/baseline:") + c.baseline);
        // The key must equal the function_name that ReportRuns sees, for example
        // "Paint/pair:0/measured" or "Paint/pair:1/baseline:ReadoutConversions". Each comparison
        // needs its own measured benchmark, because the measured key carries no baseline name and
        // a repeat would replace the earlier Place.
        places_[name] = Place{i, measured, pair};
        benchmark::RegisterBenchmark(name.c_str(), find(measured ? c.measured : c.baseline))
            ->MinTime(pairing.runSeconds);
      }
    }
  }
  return true;
}

void RatioReport::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) {
      std::fprintf(stderr, "%s: %s\n", run.run_name.function_name.c_str(),
                   run.error_message.c_str());
      // The run's slot stays NaN, and PrintRatios returns false even if all the other runs
      // succeed.
      runFailed_ = true;
      continue;
    }
    // Skips aggregates such as means over repetitions, which are not runs of their own.
    if (run.run_type != Run::RT_Iteration) continue;
    const auto place = places_.find(run.run_name.function_name);
    if (place == places_.end()) continue;
    Sides& sides = sides_[place->second.comparison];
    Side& side = place->second.measured ? sides.measured : sides.baseline;
    // The multipliers are units per second: 2 microseconds become 2 * 1e9 / 1e6 = 2000 ns. If a
    // run is repeated, the last time stands, while the allocation figure keeps the highest.
    side.nanoseconds[place->second.pair] =
        run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
        benchmark::GetTimeUnitMultiplier(run.time_unit);
    const auto allocations = run.counters.find("allocs/call");
    if (allocations != run.counters.end()) {
      side.mostAllocationsPerCall =
          std::max(side.mostAllocationsPerCall, allocations->second.value);
    }
  }
}

bool RatioReport::PrintRatios() const {
  std::printf("\n%-30s %11s %11s %7s %13s %7s %11s\n", "measured against baseline", "measured ns",
              "baseline ns", "ratio", "quartiles", "goal", "allocs/call");
  bool anyRan = false;
  std::size_t mostPairs = 0;
  for (std::size_t i = 0; i < comparisons_.size(); ++i) {
    const Comparison& c = comparisons_[i];
    const Sides& sides = sides_[i];
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < sides.measured.nanoseconds.size(); ++pair) {
      const double ratio = sides.measured.nanoseconds[pair] / sides.baseline.nanoseconds[pair];
      if (!std::isnan(ratio)) ratios.push_back(ratio);
    }
    if (ratios.empty()) {
      std::printf("%-30s (not run)\n", c.what);
      continue;
    }
    anyRan = true;
    mostPairs = std::max(mostPairs, ratios.size());
    std::sort(ratios.begin(), ratios.end());
    // The median of the paired ratios, not the ratio of the two medians printed beside it, so
    // dividing those columns may give a slightly different figure.
    const double ratio = Quantile(ratios, 0.5);
    const double allocations = sides.measured.mostAllocationsPerCall;
    // A single allocating run is enough to miss the goal, however good the ratio. A missed goal
    // shows only in the table and does not change the return value.
    const bool met = ratio <= c.goal && allocations == 0.0;
    std::printf("%-30s %11.2f %11.2f %6.2fx %6.2f-%5.2fx %3s%.1fx %11.3f  %s\n", c.what,
                Median(RunValues(sides.measured.nanoseconds)),
                Median(RunValues(sides.baseline.nanoseconds)), ratio, Quantile(ratios, 0.25),
                Quantile(ratios, 0.75), "<= ", c.goal, allocations,
                met ? "meets goal" : "MISSES GOAL");
  }
  std::printf(
      "\nratio: the median of %zu paired ratios, each pair one run of each side back to back\n"
      "(alternating which goes first); quartiles: the middle half of those ratios; ns: each\n"
      "side's median run. A goal is met when the ratio is at most the goal and the measured\n"
      "code allocates nothing; allocs/call is the most any run of the measured side made.\n",
      mostPairs);
  return anyRan && !runFailed_;
}

}  // namespace corvane_bench
