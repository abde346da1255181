// The writable memory of a loaded module binary as its load left it: captured right after the
// binary is mapped and its load notification has run, before InitModule, and written back before
// every input, so that each input starts from exactly the state a fresh load gives without the
// cost of unmapping and mapping the binary again.
//
// What is captured: the binary's writable segments (its data, its bss, its globals of the
// sanitizers), less the part made read-only after relocation and less its coverage counters,
// which belong to libFuzzer's count of the input under way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane_fuzz {

class ModuleImage {
 public:
  // Captures the object that the dlopen handle `handle` refers to. Nothing, with `error`, when
  // its segments or sections cannot be found.
  static std::optional<ModuleImage> Capture(void* handle, std::string& error);

  // Writes the captured bytes back where they were taken from.
  void Restore() const;

  std::uintptr_t LoadAddress() const { return loadAddress_; }
  // From the load address to the end of the last segment, in whole pages: what the loader maps.
  std::size_t MappedSize() const { return mappedSize_; }
  std::size_t Bytes() const;  // captured

  // The module's coverage counters, one per edge of its code: where libFuzzer reads them and
  // how many.
  std::uintptr_t Counters() const { return counters_; }
  std::size_t CounterCount() const { return counterCount_; }

 private:
  struct Range {
    std::uintptr_t at;
    std::vector<std::uint64_t> words;  // the range's bytes, in whole words
    std::size_t size;
  };
  std::uintptr_t loadAddress_ = 0;
  std::size_t mappedSize_ = 0;
  std::uintptr_t counters_ = 0;
  std::size_t counterCount_ = 0;
  std::vector<Range> ranges_;
};

}  // namespace corvane_fuzz
