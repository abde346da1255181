/*
 * Turns the bytes of a Windows DLL into a PeImage: its machine, exported names, and the libraries
 * and names it imports, at load or delayed. The headers must be read first, as they fill the
 * section table and the place of the data directories that the later steps depend on. From there
 * on the file speaks in addresses of the loaded image (RVAs), which Offset turns into file offsets
 * through the sections before anything is read. The first failing step stores its line in error_
 * and returns false, and the caller then gets that line and no image.
 */
#include "PeImage.h"

#include <algorithm>
#include <cstdio>

namespace validate::static_check {

namespace {

// Far above what any real module holds, low enough that a hostile count cannot make the reader
// run for long or hold much.
constexpr std::uint32_t kMaxSections = 96;  // the loader's own limit
constexpr std::uint32_t kMaxLibraries = 4096;
constexpr std::uint32_t kMaxNamesPerLibrary = 65536;
constexpr std::uint32_t kMaxExports = 65536;
// A longer name counts as unreadable and fails the whole file; it is not cut short.
constexpr std::size_t kMaxNameLength = 4096;

// Positions in the optional header's array of data directories, as DirectoryEntry takes them.
constexpr std::uint32_t kExportDirectory = 0;
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kDelayImportDirectory = 13;

// One section's place in memory (virtual) and in the file (raw). The two sizes can differ: memory
// beyond the file data is zero-filled, and file data may be padded beyond the virtual size.
struct Section {
  std::uint32_t virtualAddress;
  std::uint32_t virtualSize;
  std::uint32_t rawSize;
  std::uint32_t rawOffset;
};

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

class PeReader {
 public:
  explicit PeReader(const ByteReader& reader) : bytes_(reader) {}

  PeReadResult Read() {
    PeImage image;
    if (!ReadHeaders(image)) return {std::nullopt, error_};
    // The `||` chain stops at the first failure, so error_ keeps the line of the step that failed.
    // Both import passes add to the same lists.
    if (!ReadExports(image) || !ReadImports(image, false) || !ReadImports(image, true)) {
      return {std::nullopt, error_};
    }
    return {std::move(image), {}};
  }

 private:
  bool Fail(std::string line) {
    error_ = std::move(line);
    return false;
  }
  // `offset` is the place to report, not always the field that failed: the DOS header is given as
  // 0 although the field read is at 0x3c.
  bool Truncated(const std::string& what, std::uint64_t offset) {
    return Fail(what + " at offset " + Hex(offset) + " lies beyond the end of the file (" +
                std::to_string(bytes_.size()) + " bytes): the file is truncated or damaged");
  }

  bool ReadHeaders(PeImage& image) {
    const auto peOffset = bytes_.U32(0x3c);
    if (!peOffset) return Truncated("the DOS header", 0);
    const auto signature = bytes_.U32(*peOffset);
    if (!signature) return Truncated("the PE header", *peOffset);
    // The letters "PE" and two zero bytes, read as a little-endian number.
    if (*signature != 0x00004550)
      return Fail("has no PE signature at offset " + Hex(*peOffset) + ": not a Windows DLL");
    // Widened to 64 bits, so that an offset near 4 GiB cannot wrap round to the start of the file.
    // For an offset of 0x80 the COFF header is at 0x84 and the optional header at 0x98.
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto machine = bytes_.U16(coff);
    const auto sectionCount = bytes_.U16(coff + 2);
    const auto optionalSize = bytes_.U16(coff + 16);
    const auto characteristics = bytes_.U16(coff + 18);
    if (!machine || !sectionCount || !optionalSize || !characteristics)
      return Truncated("the COFF header", coff);
    image.machine = *machine;
    // Recorded only: a file without the DLL flag is still read.
    image.isDll = (*characteristics & 0x2000) != 0;
    if (*sectionCount > kMaxSections) {
      return Fail("declares " + std::to_string(*sectionCount) +
                  " sections, more than a Windows loader accepts (96)");
    }

    const std::uint64_t optional = coff + 20;
    const auto magic = bytes_.U16(optional);
    if (!magic) return Truncated("the optional header", optional);
    if (*magic != 0x10b && *magic != 0x20b)
      return Fail("has an optional header of unknown kind " + Hex(*magic));
    image.pe32Plus = *magic == 0x20b;
    // PE32+ has 16 more bytes of fields ahead of the directory count. With the optional header at
    // 0x98 the count is at 0x104 and the directories start at 0x108.
    const std::uint64_t countAt = optional + (image.pe32Plus ? 108 : 92);
    const auto directoryCount = bytes_.U32(countAt);
    if (!directoryCount) return Truncated("the optional header", countAt);
    directoriesAt_ = countAt + 4;
    // The format defines 16 directories, so a larger count is cut to that. The check below then
    // holds those entries to the declared header size: 16 of them in a PE32+ header need 112 + 128
    // = 240 bytes.
    directoryCount_ = std::min<std::uint32_t>(*directoryCount, 16);
    if (directoriesAt_ + std::uint64_t{directoryCount_} * 8 > optional + *optionalSize) {
      return Fail("has data directories that overrun its optional header");
    }

    // The section table starts where the declared size of the optional header ends, wherever its
    // directories stop. Each entry takes 40 bytes.
    const std::uint64_t table = optional + *optionalSize;
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
      const std::uint64_t at = table + std::uint64_t{i} * 40;
      const auto virtualSize = bytes_.U32(at + 8);
      const auto virtualAddress = bytes_.U32(at + 12);
      const auto rawSize = bytes_.U32(at + 16);
      const auto rawOffset = bytes_.U32(at + 20);
      if (!virtualSize || !virtualAddress || !rawSize || !rawOffset)
        return Truncated("the section table", at);
      sections_.push_back({*virtualAddress, *virtualSize, *rawSize, *rawOffset});
    }
    return true;
  }

  // The file offset of an address in the loaded image, when a section's file data holds it.
  std::optional<std::uint64_t> Offset(std::uint32_t rva, std::uint32_t length = 1) const {
    // `held` is the part of a section that is both in the file and in use in memory; a virtual
    // size of 0 means the raw size. For a section at address 0x1000 with 0x200 bytes held at file
    // offset 0x400, address 0x1010 gives 0x410, while 0x20 bytes from 0x11f0 are refused, as 0x10
    // are left. Comparing by subtraction keeps sums near the top of the 32-bit range from
    // wrapping.
    for (const Section& s : sections_) {
      const std::uint32_t held =
          std::min(s.rawSize, s.virtualSize == 0 ? s.rawSize : s.virtualSize);
      if (rva >= s.virtualAddress && rva - s.virtualAddress < held &&
          length <= held - (rva - s.virtualAddress)) {
        const std::uint64_t offset = std::uint64_t{s.rawOffset} + (rva - s.virtualAddress);
        if (bytes_.Holds(offset, length)) return offset;
        // The first section that claims the address decides, even when the file is cut off before
        // that data.
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  // The end, as a file offset, of the section data holding rva: strings must end inside it.
  std::uint64_t SectionEnd(std::uint32_t rva) const {
    for (const Section& s : sections_) {
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
        return std::uint64_t{s.rawOffset} + s.rawSize;
      }
    }
    // An end of 0 leaves CString nothing to search, so it answers nullopt.
    return 0;
  }

  // Offset vouches for the first byte alone; CString checks the rest as it goes, up to the
  // section's end.
  std::optional<std::string> Name(std::uint32_t rva) const {
    const auto offset = Offset(rva);
    if (!offset) return std::nullopt;
    return bytes_.CString(*offset, kMaxNameLength, SectionEnd(rva));
  }

  struct Directory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
  };
  // A directory the file does not have comes back as zeros, and the callers take address 0 to mean
  // there is nothing to read.
  Directory DirectoryEntry(std::uint32_t index) const {
    if (index >= directoryCount_) return {};
    const auto rva = bytes_.U32(directoriesAt_ + std::uint64_t{index} * 8);
    const auto size = bytes_.U32(directoriesAt_ + std::uint64_t{index} * 8 + 4);
    if (!rva || !size) return {};
    return {*rva, *size};
  }

  // Follows the table of names, so functions exported by ordinal alone do not appear in the image.
  bool ReadExports(PeImage& image) {
    const Directory directory = DirectoryEntry(kExportDirectory);
    if (directory.rva == 0) return true;
    const auto at = Offset(directory.rva, 40);
    if (!at)
      return Fail("has an export directory at address " + Hex(directory.rva) +
                  " outside its sections' data");
    const auto nameCount = bytes_.U32(*at + 24);
    const auto namesRva = bytes_.U32(*at + 32);
    if (!nameCount || !namesRva) return Truncated("the export directory", *at);
    if (*nameCount > kMaxExports)
      return Fail("declares " + std::to_string(*nameCount) + " exported names");
    for (std::uint32_t i = 0; i < *nameCount; ++i) {
      // The table holds 4-byte addresses of names, not the names themselves. Each of the three
      // steps passes an empty result on, so one test at the end covers them.
      const auto slot = Offset(*namesRva + i * 4, 4);
      const auto nameRva = slot ? bytes_.U32(*slot) : std::nullopt;
      const auto name = nameRva ? Name(*nameRva) : std::nullopt;
      if (!name)
        return Fail("has an export name table whose entry " + std::to_string(i) +
                    " lies outside its sections' data");
      image.exports.push_back(*name);
    }
    return true;
  }

  // Keeps the order of first mention and lists a DLL once even when it is imported both at load
  // and delayed. Names are compared exactly, upper and lower case included.
  void AddLibrary(PeImage& image, const std::string& library) {
    if (std::find(image.libraries.begin(), image.libraries.end(), library) ==
        image.libraries.end()) {
      image.libraries.push_back(library);
    }
  }

  // The import descriptors (20 bytes each, ended by an empty one) or the delay-load descriptors
  // (32 bytes each), and each one's table of names or ordinals.
  bool ReadImports(PeImage& image, bool delayed) {
    const Directory directory = DirectoryEntry(delayed ? kDelayImportDirectory : kImportDirectory);
    if (directory.rva == 0) return true;
    const char* what = delayed ? "delay-load import table" : "import table";
    const std::uint32_t stride = delayed ? 32 : 20;
    // No count is stored: the walk ends at the empty descriptor, at an entry outside the section
    // data or at the limit.
    for (std::uint32_t i = 0;; ++i) {
      if (i == kMaxLibraries)
        return Fail(std::string("has an ") + what + " of more than 4096 DLLs");
      const auto at = Offset(directory.rva + i * stride, stride);
      if (!at)
        return Fail(std::string("has an ") + what + " whose entry " + std::to_string(i) +
                    " lies outside its sections' data");
      // The two kinds of descriptor hold the same three addresses at different places: the DLL's
      // name, the table of names and the table of bound addresses.
      const std::uint32_t nameField = delayed ? 4 : 12;
      const std::uint32_t thunkField = delayed ? 16 : 0;
      const auto nameRva = bytes_.U32(*at + nameField);
      auto namesRva = bytes_.U32(*at + thunkField);
      const auto addressesRva = bytes_.U32(*at + (delayed ? 12 : 16));
      if (!nameRva || !namesRva || !addressesRva) return Truncated(what, *at);
      // All three must be zero to end the table; a descriptor that merely lacks its table of names
      // is still read.
      if (*nameRva == 0 && *namesRva == 0 && *addressesRva == 0) return true;
      const auto library = Name(*nameRva);
      if (!library)
        return Fail(std::string("has an ") + what + " entry " + std::to_string(i) +
                    " whose DLL name lies outside its sections' data");
      AddLibrary(image, *library);
      // Without a table of names, the bound addresses still hold the names before binding.
      const std::uint32_t thunks = *namesRva != 0 ? *namesRva : *addressesRva;
      if (!ReadThunks(image, *library, thunks, delayed)) return false;
    }
  }

  // Reads one DLL's table up to its zero entry. Entries are 8 bytes wide in PE32+ and 4 in PE32,
  // so image.pe32Plus must be set by now.
  bool ReadThunks(PeImage& image, const std::string& library, std::uint32_t rva, bool delayed) {
    const std::uint32_t width = image.pe32Plus ? 8 : 4;
    for (std::uint32_t i = 0;; ++i) {
      if (i == kMaxNamesPerLibrary) return Fail("imports more than 65536 names from " + library);
      const auto at = Offset(rva + i * width, width);
      if (!at)
        return Fail("has an import name table for " + library + " whose entry " +
                    std::to_string(i) + " lies outside its sections' data");
      // Offset has checked that `width` bytes are there, so the dereference holds a value.
      const std::uint64_t thunk = image.pe32Plus ? *bytes_.U64(*at) : *bytes_.U32(*at);
      if (thunk == 0) return true;
      // The top bit of an entry marks an import by ordinal, kept in the low 16 bits: 0x80000010 in
      // a PE32 file is ordinal 16, stored with an empty name.
      const std::uint64_t ordinalFlag = image.pe32Plus ? 0x8000000000000000ull : 0x80000000ull;
      if ((thunk & ordinalFlag) != 0) {
        image.imports.push_back({library, {}, static_cast<std::uint16_t>(thunk & 0xffff), delayed});
        continue;
      }
      // The address leads to a 2-byte hint followed by the name, so 0x3000 gives a name at 0x3002.
      // Larger values are refused before the cast, which would drop their upper bits and point at
      // some other name.
      const auto name =
          thunk <= 0x7fffffff ? Name(static_cast<std::uint32_t>(thunk) + 2) : std::nullopt;
      if (!name)
        return Fail("imports from " + library + " a name (entry " + std::to_string(i) +
                    ") that lies outside its sections' data");
      image.imports.push_back({library, *name, std::nullopt, delayed});
    }
  }

  // Held by reference: the ByteReader must outlive this object.
  const ByteReader& bytes_;
  std::vector<Section> sections_;
  // Both are set by ReadHeaders; while the count is 0, DirectoryEntry reports every directory as
  // absent.
  std::uint64_t directoriesAt_ = 0;
  std::uint32_t directoryCount_ = 0;
  std::string error_;
};

}  // namespace

// Tests the DOS header's letters alone, which old DOS programs carry too; ReadPe tells those apart
// by the PE signature.
bool LooksLikePe(const ByteReader& reader) {
  return reader.U8(0) == std::uint8_t{'M'} && reader.U8(1) == std::uint8_t{'Z'};
}

PeReadResult ReadPe(const ByteReader& reader) { return PeReader(reader).Read(); }

// An architecture not listed is given by its number in hexadecimal.
std::string PeMachineName(std::uint16_t machine) {
  switch (machine) {
    case kPeMachineI386:
      return "i386 (x86)";
    case kPeMachineAmd64:
      return "x86-64 (x64)";
    case 0xaa64:
      return "ARM64";
    case 0x01c4:
      return "ARM";
    default:
      return "machine " + Hex(machine);
  }
}

}  // namespace validate::static_check
