// Every host call the module makes, in order, as "name(arg, arg) -> result" lines, so a test can
// check call order. Off, it records nothing and allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simhost {

class Journal {
 public:
  bool enabled = true;

  void Record(std::string line) {
    if (enabled) lines_.push_back(std::move(line));
  }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // The lines that start with `prefix` (a call's name, say), in order.
  std::vector<std::string> Matching(std::string_view prefix) const;

 private:
  std::vector<std::string> lines_;
};

// Argument formatting shared by the host operations.
std::string Quote(const char* text);      // "text" in quotes, or null
std::string Hex(const void* pointer);     // 0x..., or null
std::string Hex(std::uintptr_t value);

}  // namespace simhost
