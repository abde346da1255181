/*
 * Makes small PE and ELF images in memory from a spec, so that tests can check modules of an exact
 * shape without a linker. Both builders fill Bytes buffers, and the offsets these give back become
 * the addresses and links written into tables and headers. In a PE image the tables share one
 * section, addressed by its offset plus 0x1000. In a 64-bit ELF image the tables follow one
 * another and the section headers that locate them come last. The spec's values are written as
 * given, so a spec can describe a module that must be refused.
 */
#include "ImageBuilders.h"

#include <cstring>

namespace validate::testing {

namespace {

class Bytes {
 public:
  std::vector<std::uint8_t> data;

  std::size_t size() const { return data.size(); }
  // Only grows the buffer, with zeros. A size already reached changes nothing, so it is used
  // freely to reserve fields that are patched later.
  void Pad(std::size_t size) {
    if (data.size() < size) data.resize(size, 0);
  }
  // Writes the low bytes of the value in little-endian order, over what is there, and grows the
  // buffer when needed. Put(0x40, 0x00004550, 4) leaves the bytes 50 45 00 00, the PE signature.
  void Put(std::size_t at, std::uint64_t value, int width) {
    Pad(at + width);
    for (int i = 0; i < width; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  std::size_t Append(std::uint64_t value, int width) {
    const std::size_t at = data.size();
    Put(at, value, width);
    return at;
  }
  std::size_t AppendString(const std::string& text) {
    const std::size_t at = data.size();
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
    return at;
  }
  // Rounds the size up to a multiple: 13 bytes aligned to 8 become (13 + 7) / 8 * 8 = 16, and 16
  // stay 16.
  void Align(std::size_t to) { Pad((data.size() + to - 1) / to * to); }
};

// A table at offset 0x28 of the section has the address 0x1028 and lies at 0x228 in the file.
// Tests that patch an image rely on these two values.
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionFileOffset = 0x200;

}  // namespace

// Changes only the machine and header format of its copy. Decorated import names stay as they are,
// so the caller must supply the x64 ones.
PeSpec X64(PeSpec spec) {
  spec.machine = 0x8664;
  spec.pe32Plus = true;
  return spec;
}

std::vector<std::uint8_t> BuildPe(const PeSpec& spec) {
  // The section's contents, addressed from kSectionRva.
  Bytes section;
  const auto rva = [](std::size_t offset) {
    return static_cast<std::uint32_t>(kSectionRva + offset);
  };
  std::uint32_t exportRva = 0;
  std::uint32_t exportSize = 0;
  if (!spec.exports.empty()) {
    const std::size_t directory = section.Append(0, 4);
    section.Pad(directory + 40);
    const std::size_t name = section.AppendString("module.dll");
    section.Align(4);
    const std::size_t functions = section.size();
    for (std::size_t i = 0; i < spec.exports.size(); ++i) section.Append(kSectionRva, 4);
    const std::size_t names = section.size();
    // The name pointers are zeros for now, because the strings go after all three tables and their
    // addresses are known only once appended.
    for (std::size_t i = 0; i < spec.exports.size(); ++i) section.Append(0, 4);
    const std::size_t ordinals = section.size();
    for (std::size_t i = 0; i < spec.exports.size(); ++i) section.Append(i, 2);
    for (std::size_t i = 0; i < spec.exports.size(); ++i) {
      section.Put(names + 4 * i, rva(section.AppendString(spec.exports[i])), 4);
    }
    section.Put(directory + 12, rva(name), 4);
    section.Put(directory + 16, 1, 4);
    section.Put(directory + 20, spec.exports.size(), 4);
    section.Put(directory + 24, spec.exports.size(), 4);
    section.Put(directory + 28, rva(functions), 4);
    section.Put(directory + 32, rva(names), 4);
    section.Put(directory + 36, rva(ordinals), 4);
    exportRva = rva(directory);
    exportSize = static_cast<std::uint32_t>(section.size() - directory);
  }
  std::uint32_t importRva = 0;
  std::uint32_t importSize = 0;
  if (!spec.imports.empty()) {
    section.Align(8);
    const std::size_t descriptors = section.size();
    // One descriptor more than there are libraries: the zeros of the last one end the table. The
    // lookup and address tables below end in a zero entry in the same way.
    section.Pad(descriptors + 20 * (spec.imports.size() + 1));
    const int width = spec.pe32Plus ? 8 : 4;
    const std::uint64_t ordinalFlag = spec.pe32Plus ? 0x8000000000000000ull : 0x80000000ull;
    for (std::size_t d = 0; d < spec.imports.size(); ++d) {
      const auto& [library, names] = spec.imports[d];
      section.Align(8);
      const std::size_t lookup = section.size();
      section.Pad(lookup + width * (names.size() + 1));
      const std::size_t addresses = section.size();
      section.Pad(addresses + width * (names.size() + 1));
      for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint64_t thunk;
        if (names[i].starts_with('#')) {
          // A name such as #12 is an import by ordinal: the top bit is set and the number sits
          // below it, giving 0x8000000C in a 32-bit image.
          thunk = ordinalFlag | std::stoul(names[i].substr(1));
        } else {
          section.Align(2);
          const std::size_t hint = section.Append(0, 2);
          section.AppendString(names[i]);
          // The entry points at the two-byte hint, not at the name, which starts two bytes later.
          thunk = rva(hint);
        }
        section.Put(lookup + width * i, thunk, width);
        section.Put(addresses + width * i, thunk, width);
      }
      const std::size_t name = section.AppendString(library);
      section.Put(descriptors + 20 * d + 0, rva(lookup), 4);
      section.Put(descriptors + 20 * d + 12, rva(name), 4);
      section.Put(descriptors + 20 * d + 16, rva(addresses), 4);
    }
    importRva = rva(descriptors);
    importSize = static_cast<std::uint32_t>(20 * (spec.imports.size() + 1));
  }
  // A spec with neither exports nor imports still gets four bytes, so the section is never empty.
  if (section.size() == 0) section.Append(0, 4);

  Bytes file;
  file.Put(0, 'M', 1);
  file.Put(1, 'Z', 1);
  file.Put(0x3c, 0x40, 4);
  file.Put(0x40, 0x00004550, 4);
  const std::size_t coff = 0x44;
  // These sizes end in 16 data directories of 8 bytes: 112 + 128 = 240 for PE32+ and 96 + 128 =
  // 224 for PE32. The directory count sits in the four bytes before them, at 108 or 92.
  const std::size_t optionalSize = spec.pe32Plus ? 240 : 224;
  file.Put(coff, spec.machine, 2);
  file.Put(coff + 2, 1, 2);  // one section
  file.Put(coff + 16, optionalSize, 2);
  file.Put(coff + 18, 0x0002 | (spec.dll ? 0x2000 : 0), 2);  // executable image, DLL
  const std::size_t optional = coff + 20;
  file.Put(optional, spec.pe32Plus ? 0x20b : 0x10b, 2);
  const std::size_t count = optional + (spec.pe32Plus ? 108 : 92);
  file.Put(count, 16, 4);
  file.Put(count + 4, exportRva, 4);
  file.Put(count + 8, exportSize, 4);
  file.Put(count + 12, importRva, 4);
  file.Put(count + 16, importSize, 4);
  const std::size_t header = optional + optionalSize;
  std::memcpy(file.data.data() + 0, "MZ", 2);
  file.Pad(header + 40);
  std::memcpy(file.data.data() + header, ".rdata", 6);
  file.Put(header + 8, section.size(), 4);
  file.Put(header + 12, kSectionRva, 4);
  file.Put(header + 16, section.size(), 4);
  file.Put(header + 20, kSectionFileOffset, 4);
  // The headers end at 0x170 at the latest, below the section's file offset, so this fills the gap
  // and the section lands exactly at 0x200.
  file.Pad(kSectionFileOffset);
  file.data.insert(file.data.end(), section.data.begin(), section.data.end());
  return file.data;
}

std::vector<std::uint8_t> BuildElf(const ElfSpec& spec) {
  Bytes file;
  file.data = {0x7f, 'E', 'L', 'F', static_cast<std::uint8_t>(spec.is64Bit ? 2 : 1), 1, 1, 0};
  file.Put(16, spec.type, 2);
  file.Put(18, spec.machine, 2);
  file.Put(20, 1, 4);
  // A 32-bit image is only its 52-byte header with no tables, enough for a check of the class and
  // machine.
  if (!spec.is64Bit) {
    file.Pad(52);
    return file.data;
  }
  file.Pad(64);

  // .dynstr
  Bytes strings;
  strings.AppendString("");
  std::vector<std::size_t> neededNames;
  for (const auto& library : spec.needed) neededNames.push_back(strings.AppendString(library));
  // Version indexes from 2, one per (library, version) of the undefined symbols.
  struct Need {
    std::string library, version;
    std::uint16_t index;
  };
  std::vector<Need> needs;
  std::vector<std::uint16_t> symbolVersions;
  Bytes symbols;
  symbols.Pad(24);  // the null symbol
  // Versions run in step with the symbols, one for each, starting with the null symbol. Adding a
  // symbol without its version would shift all the later ones.
  symbolVersions.push_back(0);
  for (const auto& name : spec.defined) {
    const std::size_t at = symbols.size();
    symbols.Put(at, strings.AppendString(name), 4);
    symbols.Put(at + 4, (1 << 4) | 2, 1);  // global function
    symbols.Put(at + 6, 7, 2);             // some section
    symbols.Put(at + 8, 0x1000, 8);
    symbols.Pad(at + 24);
    symbolVersions.push_back(1);
  }
  for (const auto& undefined : spec.undefined) {
    const std::size_t at = symbols.size();
    symbols.Put(at, strings.AppendString(undefined.name), 4);
    symbols.Put(at + 4, ((undefined.weak ? 2 : 1) << 4) | 2, 1);
    symbols.Pad(at + 24);
    std::uint16_t index = 1;
    if (!undefined.version.empty()) {
      index = 0;
      for (const Need& need : needs) {
        if (need.library == undefined.library && need.version == undefined.version)
          index = need.index;
      }
      if (index == 0) {
        // Indexes 0 and 1 are reserved for local and unversioned global symbols, so the first need
        // gets 2. A later symbol with the same library and version finds that need and shares its
        // index.
        index = static_cast<std::uint16_t>(needs.size() + 2);
        needs.push_back({undefined.library, undefined.version, index});
      }
    }
    symbolVersions.push_back(index);
  }
  // .gnu.version_r: one Verneed per library, one Vernaux per version.
  Bytes verneed;
  std::vector<std::string> libraries;
  for (const Need& need : needs) {
    bool seen = false;
    for (const auto& l : libraries) seen = seen || l == need.library;
    if (!seen) libraries.push_back(need.library);
  }
  for (std::size_t l = 0; l < libraries.size(); ++l) {
    std::vector<const Need*> of;
    for (const Need& need : needs) {
      if (need.library == libraries[l]) of.push_back(&need);
    }
    const std::size_t at = verneed.size();
    verneed.Put(at, 1, 2);
    verneed.Put(at + 2, of.size(), 2);
    verneed.Put(at + 4, strings.AppendString(libraries[l]), 4);
    verneed.Put(at + 8, 16, 4);
    // The step to the next library's record passes this record and its versions: with two versions
    // it is 16 + 32 = 48. A zero marks the last one.
    const std::size_t next = 16 + 16 * of.size();
    verneed.Put(at + 12, l + 1 < libraries.size() ? next : 0, 4);
    for (std::size_t v = 0; v < of.size(); ++v) {
      const std::size_t aux = at + 16 + 16 * v;
      verneed.Put(aux + 6, of[v]->index, 2);
      verneed.Put(aux + 8, strings.AppendString(of[v]->version), 4);
      verneed.Put(aux + 12, v + 1 < of.size() ? 16 : 0, 4);
    }
  }
  Bytes dynamic;
  for (std::size_t name : neededNames) {
    dynamic.Append(1, 8);
    dynamic.Append(name, 8);
  }
  dynamic.Append(0, 8);
  dynamic.Append(0, 8);
  Bytes versions;
  for (std::uint16_t v : symbolVersions) versions.Append(v, 2);

  struct Placed {
    std::uint32_t type, link;
    std::size_t offset, size, entrySize;
  };
  std::vector<Placed> placed;
  const auto place = [&](const Bytes& content, std::uint32_t type, std::uint32_t link,
                         std::size_t entry) {
    file.Align(8);
    placed.push_back({type, link, file.size(), content.size(), entry});
    file.data.insert(file.data.end(), content.data.begin(), content.data.end());
  };
  // The order fixes the section numbers that the links use: 1 is the string table and 2 the
  // symbols. The strings can be placed only now, because the version records above were still
  // adding names to them.
  place(strings, 3, 0, 0);            // [1] .dynstr
  place(symbols, 11, 1, 24);          // [2] .dynsym
  place(versions, 0x6fffffff, 2, 2);  // [3] .gnu.version
  place(verneed, 0x6ffffffe, 1, 0);   // [4] .gnu.version_r
  place(dynamic, 6, 1, 16);           // [5] .dynamic
  file.Align(8);
  const std::size_t table = file.size();
  file.Pad(table + 64);  // the null section
  for (const Placed& p : placed) {
    const std::size_t at = file.size();
    file.Put(at + 4, p.type, 4);
    file.Put(at + 24, p.offset, 8);
    file.Put(at + 32, p.size, 8);
    file.Put(at + 40, p.link, 4);
    file.Put(at + 56, p.entrySize, 8);
    file.Pad(at + 64);
  }
  // The ELF header is completed last, when the table's position is known. The section count
  // includes the null section, so five placed tables give 6.
  file.Put(0x28, table, 8);
  file.Put(0x34, 64, 2);
  file.Put(0x3a, 64, 2);
  file.Put(0x3c, placed.size() + 1, 2);
  return file.data;
}

}  // namespace validate::testing
