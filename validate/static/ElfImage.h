// The dynamic linking view of an ELF shared object: its machine, the libraries it needs, the
// symbols it defines for others and the ones it leaves for the loading process, with the version
// each asks for. Read from the section headers with every offset checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteReader.h"

namespace validate::static_check {

inline constexpr std::uint16_t kElfMachineX86 = 3;
inline constexpr std::uint16_t kElfMachineX86_64 = 62;

struct ElfSymbol {
  std::string name;
  std::string version;  // the version it needs ("GLIBC_2.14"), empty when unversioned
  std::string library;  // the library that version is needed from ("libc.so.6")
  bool weak = false;
};

struct ElfImage {
  bool is64Bit = false;
  std::uint16_t type = 0;  // 3: a shared object
  std::uint16_t machine = 0;
  std::vector<std::string> needed;   // DT_NEEDED, in order
  std::vector<std::string> runPath;  // DT_RUNPATH or DT_RPATH, split at ':'
  std::vector<std::string> defined;  // global and weak symbols it exports
  std::vector<ElfSymbol> undefined;
};

struct ElfReadResult {
  std::optional<ElfImage> image;
  std::string error;
};

bool LooksLikeElf(const ByteReader& reader);
// Reads a little-endian ELF file of either class; the symbol tables only of a 64-bit one (the
// stand-in host is built for x86-64), the header of any.
ElfReadResult ReadElf(const ByteReader& reader);

std::string ElfMachineName(std::uint16_t machine);

}  // namespace validate::static_check
