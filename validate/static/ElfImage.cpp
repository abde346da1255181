/*
 * Turns the bytes of an ELF file into an ElfImage, or into one line saying why it cannot be read.
 * The header comes first and fills the section table; the dynamic section, the version needs and
 * the dynamic symbols are then found by section type, and their names through the string table
 * each of them links to. These steps share state: sections_ must be complete before pointers into
 * it are taken, and versions_ before the symbols look up their versions. A failing step leaves its
 * line in error_ and returns false, which ends the reading, so no half-read image comes out.
 */
#include "ElfImage.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace validate::static_check {

namespace {

// Limits on what a file may declare, so that a hostile count cannot keep the reader busy or make
// it hold much. 65280 is 0xff00, where ELF's reserved section indexes begin.
constexpr std::uint32_t kMaxSections = 65280;
constexpr std::uint64_t kMaxSymbols = 1u << 22;
constexpr std::size_t kMaxNameLength = 8192;
constexpr std::size_t kMaxVersions = 4096;

constexpr std::uint32_t kShtDynamic = 6;
constexpr std::uint32_t kShtDynsym = 11;
constexpr std::uint32_t kShtVersym = 0x6fffffff;
constexpr std::uint32_t kShtVerneed = 0x6ffffffe;

// `link` is an index into the section table; for the tables read here it names the string table
// their names are in.
struct SectionHeader {
  std::uint32_t type;
  std::uint32_t link;
  std::uint64_t offset;
  std::uint64_t size;
  std::uint64_t entrySize;
};

// The longest text, "0x" with 16 digits and the NUL, takes 19 of the 24 characters.
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

class ElfReader {
 public:
  explicit ElfReader(const ByteReader& reader) : bytes_(reader) {}

  // A 32-bit file passes with its class, type and machine alone; its lists stay empty, which does
  // not mean that it needs or exports nothing.
  ElfReadResult Read() {
    ElfImage image;
    if (!ReadHeader(image)) return {std::nullopt, error_};
    if (image.is64Bit && !ReadDynamic(image)) return {std::nullopt, error_};
    return {std::move(image), {}};
  }

 private:
  // Returns false so that a reading step can store its line and give up in one statement.
  bool Fail(std::string line) {
    error_ = std::move(line);
    return false;
  }

  bool ReadHeader(ElfImage& image) {
    const auto elfClass = bytes_.U8(4);
    const auto encoding = bytes_.U8(5);
    if (!elfClass || !encoding)
      return Fail("is truncated inside its ELF identification (" + std::to_string(bytes_.size()) +
                  " bytes)");
    if (*encoding != 1) return Fail("is a big-endian ELF file: no x86 host loads it");
    if (*elfClass != 1 && *elfClass != 2)
      return Fail("is an ELF file of unknown class " + std::to_string(*elfClass));
    image.is64Bit = *elfClass == 2;
    const auto type = bytes_.U16(16);
    const auto machine = bytes_.U16(18);
    if (!type || !machine)
      return Fail("is truncated inside its ELF header (" + std::to_string(bytes_.size()) +
                  " bytes)");
    image.type = *type;
    image.machine = *machine;
    if (!image.is64Bit) return true;

    // ELF64 positions: the section table's offset, the size of one header and their number. ELF32
    // lays these out differently, hence the return above.
    const auto tableAt = bytes_.U64(0x28);
    const auto entrySize = bytes_.U16(0x3a);
    const auto count = bytes_.U16(0x3c);
    if (!tableAt || !entrySize || !count)
      return Fail("is truncated inside its ELF header (" + std::to_string(bytes_.size()) +
                  " bytes)");
    if (*count == 0) return true;  // no section headers: nothing more to read
    if (*entrySize < 64)
      return Fail("has section headers of " + std::to_string(*entrySize) +
                  " bytes, fewer than an ELF64 header holds");
    if (*count > kMaxSections) return Fail("declares " + std::to_string(*count) + " sections");
    // With the whole table known to lie in the file and each entry at least 64 bytes long, the
    // dereferences in the loop below cannot meet a nullopt: the last field read ends at 56 + 8 =
    // 64. The product is widened first, as two 16-bit counts could overflow an int.
    if (!bytes_.Holds(*tableAt, std::uint64_t{*count} * *entrySize)) {
      return Fail("has its section headers at offset " + Hex(*tableAt) +
                  " beyond the end of the file (" + std::to_string(bytes_.size()) +
                  " bytes): the file is truncated or damaged");
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
      // Steps by the declared entry size, so headers longer than 64 bytes are read too and their
      // extra bytes skipped.
      const std::uint64_t at = *tableAt + std::uint64_t{i} * *entrySize;
      SectionHeader s{*bytes_.U32(at + 4), *bytes_.U32(at + 40), *bytes_.U64(at + 24),
                      *bytes_.U64(at + 32), *bytes_.U64(at + 56)};
      sections_.push_back(s);
    }
    return true;
  }

  // The pointer goes into sections_, which no longer grows once ReadHeader is done.
  const SectionHeader* Linked(const SectionHeader& section) const {
    return section.link < sections_.size() ? &sections_[section.link] : nullptr;
  }

  // The table must lie wholly in the file, and the string must end inside the table: a missing NUL
  // gives nullopt instead of running on into the next section.
  std::optional<std::string> StringAt(const SectionHeader& table, std::uint64_t index) const {
    if (index >= table.size || !bytes_.Holds(table.offset, table.size)) return std::nullopt;
    return bytes_.CString(table.offset + index, kMaxNameLength, table.offset + table.size);
  }

  bool Holds(const SectionHeader& s) const { return bytes_.Holds(s.offset, s.size); }

  bool ReadDynamic(ElfImage& image) {
    const SectionHeader* dynsym = nullptr;
    const SectionHeader* versym = nullptr;
    const SectionHeader* verneed = nullptr;
    const SectionHeader* dynamic = nullptr;
    // The first section of each type counts. A type that does not occur leaves its part of the
    // image empty and is no failure.
    for (const SectionHeader& s : sections_) {
      if (s.type == kShtDynsym && dynsym == nullptr) dynsym = &s;
      if (s.type == kShtVersym && versym == nullptr) versym = &s;
      if (s.type == kShtVerneed && verneed == nullptr) verneed = &s;
      if (s.type == kShtDynamic && dynamic == nullptr) dynamic = &s;
    }
    if (dynamic != nullptr && !ReadNeeded(image, *dynamic)) return false;
    // Must run before ReadSymbols, which resolves version indexes through versions_; the other way
    // round, every symbol would come out unversioned.
    if (verneed != nullptr && !ReadVersionNeeds(*verneed)) return false;
    if (dynsym != nullptr && !ReadSymbols(image, *dynsym, versym)) return false;
    return true;
  }

  bool ReadNeeded(ElfImage& image, const SectionHeader& dynamic) {
    const SectionHeader* strings = Linked(dynamic);
    if (!Holds(dynamic) || strings == nullptr)
      return Fail("has a dynamic section outside the file");
    // Entries are a tag and a value of 8 bytes each, and tag 0 ends them even when the section
    // goes on. For the tags kept here the value is an index into the string table.
    for (std::uint64_t at = dynamic.offset; at + 16 <= dynamic.offset + dynamic.size; at += 16) {
      const std::uint64_t tag = *bytes_.U64(at);
      const std::uint64_t value = *bytes_.U64(at + 8);
      if (tag == 0) break;
      if (tag != 1 && tag != 15 && tag != 29) continue;  // DT_NEEDED, DT_RPATH, DT_RUNPATH
      const auto text = StringAt(*strings, value);
      if (!text) return Fail("names a library or path outside its dynamic string table");
      if (tag == 1) {
        image.needed.push_back(*text);
        continue;
      }
      std::string_view rest = *text;
      // Splits at ':': "a::b" gives "a", "" and "b", while "a:" gives just "a", since nothing is
      // left after the colon.
      while (!rest.empty()) {
        const auto colon = rest.find(':');
        image.runPath.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
    }
    return true;
  }

  // Version index -> the version name it needs (".gnu.version_r").
  bool ReadVersionNeeds(const SectionHeader& verneed) {
    const SectionHeader* strings = Linked(verneed);
    if (!Holds(verneed) || strings == nullptr)
      return Fail("has a version-needs section outside the file");
    std::uint64_t at = verneed.offset;
    const std::uint64_t end = verneed.offset + verneed.size;
    // A chain of 16-byte records, one per library, each leading to its own chain of 16-byte
    // version entries. The links are unsigned distances from the current record, so the walk moves
    // forward only: a record at 0x100 with auxOffset 16 has its first entry at 0x110. The cap on
    // records bounds the walk where links are tiny.
    for (int files = 0; files < 1024 && at + 16 <= end; ++files) {
      const std::uint16_t count = *bytes_.U16(at + 2);
      const auto file = StringAt(*strings, *bytes_.U32(at + 4));
      if (!file) return Fail("names a library of needed versions outside its string table");
      const std::uint32_t auxOffset = *bytes_.U32(at + 8);
      const std::uint32_t next = *bytes_.U32(at + 12);
      std::uint64_t aux = at + auxOffset;
      for (std::uint16_t i = 0; i < count && aux + 16 <= end; ++i) {
        // The top bit is a flag, not part of the index; ReadSymbols masks it off too, so the two
        // can be compared.
        const std::uint16_t index = *bytes_.U16(aux + 6) & 0x7fff;
        const auto name = StringAt(*strings, *bytes_.U32(aux + 8));
        if (!name) return Fail("names a needed version outside its string table");
        // Overlapping chains could yield the same entries again and again; this bounds what they
        // add up to.
        if (versions_.size() == kMaxVersions) {
          return Fail("needs more than " + std::to_string(kMaxVersions) + " symbol versions");
        }
        versions_.push_back({index, *name, *file});
        const std::uint32_t auxNext = *bytes_.U32(aux + 12);
        if (auxNext == 0) break;
        aux += auxNext;
      }
      if (next == 0) break;
      at += next;
    }
    return true;
  }

  struct NeededVersion {
    std::uint16_t index;
    std::string name;
    std::string library;
  };
  // The first entry with the index wins; null when the file names no such version, and the symbol
  // then counts as unversioned.
  const NeededVersion* VersionOf(std::uint16_t index) const {
    for (const NeededVersion& version : versions_) {
      if (version.index == index) return &version;
    }
    return nullptr;
  }

  bool ReadSymbols(ElfImage& image, const SectionHeader& dynsym, const SectionHeader* versym) {
    const SectionHeader* strings = Linked(dynsym);
    if (!Holds(dynsym) || strings == nullptr)
      return Fail("has a dynamic symbol table outside the file");
    // An ELF64 symbol takes 24 bytes: a table of 72 holds 3, of which the loop reads 1 and 2,
    // entry 0 being reserved as empty.
    const std::uint64_t count = dynsym.size / 24;
    if (count > kMaxSymbols) return Fail("declares " + std::to_string(count) + " dynamic symbols");
    // The version table runs parallel to the symbols, 2 bytes for each. When it is too short or
    // outside the file, the symbols are read without versions instead of failing.
    const bool versioned = versym != nullptr && Holds(*versym) && versym->size >= count * 2;
    for (std::uint64_t i = 1; i < count; ++i) {
      const std::uint64_t at = dynsym.offset + i * 24;
      const std::uint32_t nameIndex = *bytes_.U32(at);
      const std::uint8_t info = *bytes_.U8(at + 4);
      const std::uint8_t other = *bytes_.U8(at + 5);
      const std::uint16_t sectionIndex = *bytes_.U16(at + 6);
      const auto name = StringAt(*strings, nameIndex);
      if (!name)
        return Fail("has dynamic symbol " + std::to_string(i) + " named outside its string table");
      if (name->empty()) continue;
      // The high four bits hold the binding, the low four the type: 0x12 is binding 1 (global),
      // type 2 (a function). Local symbols, binding 0, play no part in linking between modules.
      const int binding = info >> 4;
      const int type = info & 0xf;
      if (binding != 1 && binding != 2 && binding != 10) continue;  // global, weak, unique
      // Section index 0 marks a symbol the file uses but does not define.
      if (sectionIndex == 0) {
        // Indexes 0 and 1 mean local and plain global, so named versions start at 2.
        const std::uint16_t index = versioned ? *bytes_.U16(versym->offset + i * 2) & 0x7fff : 0;
        const NeededVersion* version = index >= 2 ? VersionOf(index) : nullptr;
        image.undefined.push_back({*name, version ? version->name : std::string{},
                                   version ? version->library : std::string{}, binding == 2});
      } else if ((other & 3) == 0 && type != 4 &&
                 type != 3) {  // default visibility; not FILE or SECTION
        image.defined.push_back(*name);
      }
    }
    return true;
  }

  // Held by reference: the ByteReader must outlive this object.
  const ByteReader& bytes_;
  std::vector<SectionHeader> sections_;
  std::vector<NeededVersion> versions_;
  std::string error_;
};

}  // namespace

// A file shorter than four bytes is no ELF file: an empty optional never equals a value.
bool LooksLikeElf(const ByteReader& reader) {
  return reader.U8(0) == std::uint8_t{0x7f} && reader.U8(1) == std::uint8_t{'E'} &&
         reader.U8(2) == std::uint8_t{'L'} && reader.U8(3) == std::uint8_t{'F'};
}

// The magic bytes are not tested here; LooksLikeElf answers that question.
ElfReadResult ReadElf(const ByteReader& reader) { return ElfReader(reader).Read(); }

// An architecture not listed is given by its decimal number, as in "machine 8".
std::string ElfMachineName(std::uint16_t machine) {
  switch (machine) {
    case kElfMachineX86:
      return "i386 (x86)";
    case kElfMachineX86_64:
      return "x86-64";
    case 183:
      return "AArch64";
    case 40:
      return "ARM";
    default:
      return "machine " + std::to_string(machine);
  }
}

}  // namespace validate::static_check
