// Small PE and ELF images made in memory, holding just the tables the static check reads, so that
// each case shows one property of a module file without a toolchain to build it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace validate::testing {

struct PeSpec {
  std::uint16_t machine = 0x014c;  // i386
  bool pe32Plus = false;
  bool dll = true;
  std::vector<std::string> exports;
  // Per DLL, its imported names; "#N" imports ordinal N.
  std::vector<std::pair<std::string, std::vector<std::string>>> imports;
};

// A PE32 x86 DLL (or, with pe32Plus and machine 0x8664, a PE32+ x64 one) whose only section holds
// its export and import tables, ending where those tables end.
std::vector<std::uint8_t> BuildPe(const PeSpec& spec);
PeSpec X64(PeSpec spec);  // the same spec as an x64 DLL

struct ElfUndefined {
  std::string name;
  std::string library = {};  // with a version: the library it is needed from
  std::string version = {};  // "GLIBC_2.14"; empty for an unversioned symbol
  bool weak = false;
};

struct ElfSpec {
  bool is64Bit = true;
  std::uint16_t type = 3;      // a shared object
  std::uint16_t machine = 62;  // x86-64
  std::vector<std::string> needed;
  std::vector<std::string> defined;
  std::vector<ElfUndefined> undefined;
};

// An ELF file whose section headers describe .dynstr, .dynsym, .gnu.version, .gnu.version_r and
// .dynamic (a 32-bit one only its header).
std::vector<std::uint8_t> BuildElf(const ElfSpec& spec);

}  // namespace validate::testing
