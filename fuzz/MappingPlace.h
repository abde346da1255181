// Makes the kernel's next choice of place for a mapping of a given size a given free range.
// Linux gives a mapping without an address the highest free gap that fits, so every gap it would
// choose first is taken by an inaccessible placeholder until the range itself comes first. A
// reload uses it so that the loader maps the module binary back where libFuzzer reads its
// coverage counters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane_fuzz {

class MappingPlace {
 public:
  MappingPlace() = default;
  MappingPlace(const MappingPlace&) = delete;
  MappingPlace& operator=(const MappingPlace&) = delete;
  ~MappingPlace() { Release(); }

  // Holds the free range [at, at + size) itself with a placeholder, so that no mapping made
  // meanwhile (the allocator's, say) takes it. False when it is not free.
  bool Hold(std::uintptr_t at, std::size_t size);
  // Gives up a hold, then reserves what comes before [at, at + size) for a mapping of `size`
  // bytes. False when the range is not free (then nothing stays reserved).
  bool Prepare(std::uintptr_t at, std::size_t size);
  // Gives the placeholders back.
  void Release();

 private:
  struct Placeholder {
    void* at;
    std::size_t size;
  };
  std::vector<Placeholder> placeholders_;
  Placeholder held_{nullptr, 0};
};

}  // namespace corvane_fuzz
