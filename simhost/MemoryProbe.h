// Whether the process can read memory at an address, asked of the kernel rather than by reading
// it: the host reads what a module points it at (texts, point lists, menus), and a pointer into
// nothing is where the released host would crash or read garbage.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace simhost {

// True when all `size` bytes at `address` can be read.
bool Readable(const void* address, std::size_t size);
// The NUL-terminated text at `address`, when it is readable and ends within `limit` bytes.
inline std::optional<std::string> ReadableText(const char* address, std::size_t limit = 4096) {
  std::string text;
  for (std::size_t i = 0; i < limit; ++i) {
    if (!Readable(address + i, 1)) return std::nullopt;
    if (address[i] == '\0') return text;
    text.push_back(address[i]);
  }
  return std::nullopt;
}

}  // namespace simhost
