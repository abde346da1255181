// The coverage counters of every instrumented binary in the process, as libFuzzer reads them
// after an input. Taken before the module is unloaded and written back once it is mapped again
// at the same place: the reload's own edges (the loader's notifications, the stand-in host's
// loading code) then count for nothing, so libFuzzer does not favour the inputs that reload,
// which cost a hundred times as much as others; the edges before and after it count as usual.
#pragma once

#include <cstdint>
#include <vector>

namespace corvane_fuzz {

class CoverageCounters {
 public:
  static CoverageCounters Take();
  void Restore() const;

 private:
  struct Object {
    std::uintptr_t at;
    std::vector<std::uint8_t> counts;
  };
  std::vector<Object> objects_;
};

}  // namespace corvane_fuzz
