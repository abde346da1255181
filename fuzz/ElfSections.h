// Where a section of an ELF file lies, read from the file's section headers: the loaded image
// keeps no section table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane_fuzz {

struct FileSection {
  std::uintptr_t address = 0;  // relative to where the object is loaded
  std::size_t size = 0;        // 0: the file has no such section
};

// The section `name` of the ELF file at `path`; nothing, with `error`, when the file cannot be
// read as an ELF file of this machine's kind.
std::optional<FileSection> FindSection(const std::string& path, std::string_view name,
                                       std::string& error);

// The file's coverage counters (libFuzzer's inline 8-bit counters), remembered per file.
std::optional<FileSection> CountersSection(const std::string& path, std::string& error);

// Copies `size` bytes without the sanitizers' checks: a module's globals lie between redzones
// that AddressSanitizer rightly refuses to anyone else. Volatile, so that the copy stays a loop
// and never becomes a call to the intercepted memcpy.
__attribute__((no_sanitize("address", "undefined"))) inline void CopyRaw(std::uintptr_t to,
                                                                         std::uintptr_t from,
                                                                         std::size_t size) {
  for (; size > 0 && to % sizeof(std::uint64_t) != 0; --size) {
    *reinterpret_cast<volatile unsigned char*>(to++) =
        *reinterpret_cast<const volatile unsigned char*>(from++);
  }
  // Whole words where `from` shares the alignment of `to`, as the module image arranges.
  if (from % sizeof(std::uint64_t) == 0) {
    for (; size >= sizeof(std::uint64_t); size -= sizeof(std::uint64_t)) {
      *reinterpret_cast<volatile std::uint64_t*>(to) =
          *reinterpret_cast<const volatile std::uint64_t*>(from);
      to += sizeof(std::uint64_t);
      from += sizeof(std::uint64_t);
    }
  }
  for (; size > 0; --size) {
    *reinterpret_cast<volatile unsigned char*>(to++) =
        *reinterpret_cast<const volatile unsigned char*>(from++);
  }
}

}  // namespace corvane_fuzz
