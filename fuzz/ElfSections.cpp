/*
 * Finds a section by reading the ELF header, then the section headers, then the table of their
 * names. CountersSection keeps successful answers, so later lookups of a path do no file reading.
 */
#include "ElfSections.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace corvane_fuzz {

std::optional<FileSection> FindSection(const std::string& path, std::string_view name,
                                       std::string& error) {
  std::ifstream file(path, std::ios::binary);
  ElfW(Ehdr) elf{};
  // The entry size tells 32-bit files (40 bytes) from 64-bit ones (64 bytes).
  if (!file.read(reinterpret_cast<char*>(&elf), sizeof elf) ||
      std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_shentsize != sizeof(ElfW(Shdr))) {
    error = path + ": not an ELF file of this machine's kind";
    return std::nullopt;
  }
  std::vector<ElfW(Shdr)> sections(elf.e_shnum);
  file.seekg(static_cast<std::streamoff>(elf.e_shoff));
  // Tested before the index is used below; it also turns away a file with no section headers.
  if (elf.e_shstrndx >= elf.e_shnum ||
      !file.read(reinterpret_cast<char*>(sections.data()),
                 static_cast<std::streamsize>(sections.size() * sizeof(ElfW(Shdr))))) {
    error = path + ": cannot read its section headers";
    return std::nullopt;
  }
  const ElfW(Shdr)& names = sections[elf.e_shstrndx];
  std::string table(names.sh_size, '\0');
  file.seekg(static_cast<std::streamoff>(names.sh_offset));
  if (!file.read(table.data(), static_cast<std::streamsize>(table.size()))) {
    error = path + ": cannot read its section names";
    return std::nullopt;
  }
  for (const ElfW(Shdr) & section : sections) {
    // sh_name is an offset into the table, so one past its end is skipped.
    if (section.sh_name < table.size() && std::string_view(table.c_str() + section.sh_name) == name)
      return FileSection{section.sh_addr, section.sh_size};
  }
  // A readable file without the section gives size 0, not an error.
  return FileSection{};
}

std::optional<FileSection> CountersSection(const std::string& path, std::string& error) {
  static std::map<std::string, FileSection> known;
  if (auto it = known.find(path); it != known.end()) return it->second;
  const std::optional<FileSection> found = FindSection(path, "__sancov_cntrs", error);
  // Failures are not stored, so the next call tries the file again.
  if (found) known[path] = *found;
  return found;
}

}  // namespace corvane_fuzz
