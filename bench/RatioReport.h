// Times each measurement against its baseline in pairs of short runs, one of each side in every
// pair, the pairs alternating which side goes first, and prints per comparison the median of the
// paired ratios with their spread, beside its goal, with allocations per call. Load that comes
// and goes on the machine then weighs on both sides of a pair alike, so the ratio holds still
// where one long run of each side, one after the other, would take whatever load each met.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane_bench {

using BenchmarkFunction = void (*)(benchmark::State&);

struct Comparison {
  const char* what;
  const char* measured;  // benchmark names, as the lookup given to RegisterPairs knows them
  const char* baseline;
  double goal;  // largest acceptable ratio; the goal for allocations is always none
};

struct Pairing {
  int pairs;          // pairs of runs per comparison
  double runSeconds;  // the least time of each run (Google Benchmark picks the iterations)
};

class RatioReport : public benchmark::ConsoleReporter {
 public:
  explicit RatioReport(std::vector<Comparison> comparisons);

  // Registers every comparison's pairs, comparison after comparison, in the order given; returns
  // false (and registers nothing) when a benchmark name is not known to `find`.
  bool RegisterPairs(const Pairing& pairing, BenchmarkFunction (*find)(std::string_view name));

  // Keeps each run's time per call; prints nothing per run.
  void ReportRuns(const std::vector<Run>& runs) override;

  // Prints the table (a comparison left out by --benchmark_filter shows as not run); returns
  // false when a run failed or no comparison ran.
  bool PrintRatios() const;

 private:
  struct Side {
    std::vector<double> nanoseconds;  // per pair, NaN until run
    double mostAllocationsPerCall = 0.0;
  };
  struct Place {
    std::size_t comparison;
    bool measured;
    std::size_t pair;
  };
  struct Sides {
    Side measured;
    Side baseline;
  };

  std::vector<Comparison> comparisons_;
  std::vector<Sides> sides_;             // one per comparison
  std::map<std::string, Place> places_;  // registered run name -> where its result goes
  bool runFailed_ = false;
};

}  // namespace corvane_bench
