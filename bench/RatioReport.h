// Prints the benchmarks as Google Benchmark does, then the table that matters: each measurement
// as a ratio to its baseline from the same run, beside its goal, with allocations per call.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace corvane_bench {

struct Comparison {
  const char* what;
  const char* measured;  // benchmark names
  const char* baseline;
  double goal;  // largest acceptable ratio
};

class RatioReport : public benchmark::ConsoleReporter {
 public:
  RatioReport();
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints the table; returns false when a result is missing.
  bool PrintRatios(const std::vector<Comparison>& comparisons) const;

 private:
  struct Result {
    double nanoseconds = 0.0;
    double allocationsPerCall = 0.0;
    bool fromAggregate = false;
  };
  std::map<std::string, Result> results_;
};

}  // namespace corvane_bench
