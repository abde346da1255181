#include "Journal.h"

#include <cstdio>

namespace simhost {

std::vector<std::string> Journal::Matching(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

std::string Quote(const char* text) {
  if (text == nullptr) return "null";
  return '"' + std::string(text) + '"';
}

std::string Hex(std::uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(value));
  return text;
}

std::string Hex(const void* pointer) {
  return pointer == nullptr ? "null" : Hex(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace simhost
