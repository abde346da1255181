// The parts of a Windows PE image (a DLL) that decide whether a host can load it: its machine, its
// exported names, and the names it imports from each DLL. Read with every offset checked, so that
// a truncated or hostile file gives an error line and never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ByteReader.h"

namespace validate::static_check {

inline constexpr std::uint16_t kPeMachineI386 = 0x014c;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;

struct PeImport {
  std::string library;
  std::string name;                      // empty for an import by ordinal
  std::optional<std::uint16_t> ordinal;  // set for an import by ordinal
  bool delayLoaded = false;
};

struct PeImage {
  std::uint16_t machine = 0;
  bool pe32Plus = false;  // the 64-bit optional header
  bool isDll = false;
  std::vector<std::string> exports;    // by name
  std::vector<std::string> libraries;  // each imported DLL once, in the order of the tables
  std::vector<PeImport> imports;
};

struct PeReadResult {
  std::optional<PeImage> image;
  std::string error;  // why there is no image: one line naming the part and its offset
};

// True when the image starts as a PE file does (the "MZ" of its DOS header).
bool LooksLikePe(const ByteReader& reader);
PeReadResult ReadPe(const ByteReader& reader);

// The machine's name as the PE header has it ("i386", "x86-64", or the number).
std::string PeMachineName(std::uint16_t machine);

}  // namespace validate::static_check
