/*
 * Copies a loaded object's writable bytes into buffers and can write them back to the same
 * addresses. Capture finds the object through its link map, collects its segments with
 * dl_iterate_phdr, cuts out RELRO and the counters section, and saves what is left as ranges.
 * Restore is the mirror of that last copy, so it may run only while the object stays mapped where
 * it was captured.
 */
#include "ModuleImage.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>

#include "ElfSections.h"

namespace corvane_fuzz {

namespace {

struct Span {
  std::uintptr_t begin;
  std::uintptr_t end;
};

// The writable PT_LOAD segments of the object loaded at `base`, less its PT_GNU_RELRO part.
struct Segments {
  std::uintptr_t base = 0;
  bool found = false;
  std::vector<Span> writable;
  Span relro{0, 0};
  std::uintptr_t end = 0;  // of the last loaded segment
};

// Returning 0 sends dl_iterate_phdr on to the next object; the 1 after a match ends the walk.
// Header addresses are relative to the load base, so it is added to each span.
int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& segments = *static_cast<Segments*>(data);
  if (info->dlpi_addr != segments.base) return 0;
  segments.found = true;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    const std::uintptr_t begin = info->dlpi_addr + header.p_vaddr;
    const Span span{begin, begin + header.p_memsz};
    if (header.p_type == PT_LOAD && (header.p_flags & PF_W) != 0) segments.writable.push_back(span);
    if (header.p_type == PT_LOAD) segments.end = std::max(segments.end, span.end);
    if (header.p_type == PT_GNU_RELRO) segments.relro = span;
  }
  return 1;
}

}  // namespace

std::optional<ModuleImage> ModuleImage::Capture(void* handle, std::string& error) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    error = "the module's handle names no loaded object";
    return std::nullopt;
  }
  Segments segments;
  segments.base = map->l_addr;
  dl_iterate_phdr(VisitObject, &segments);
  if (!segments.found || segments.writable.empty()) {
    error = std::string(map->l_name) + ": no writable segment found";
    return std::nullopt;
  }
  const std::optional<FileSection> inFile = CountersSection(map->l_name, error);
  if (!inFile) return std::nullopt;
  // An empty section becomes the span 0 to 0, which splits no segment below and gives a counter
  // count of 0.
  const std::optional<Span> counters =
      inFile->size == 0
          ? Span{0, 0}
          : Span{map->l_addr + inFile->address, map->l_addr + inFile->address + inFile->size};

  // Every writable byte outside RELRO and the counters, as a list of spans.
  std::vector<Span> spans;
  for (Span span : segments.writable) {
    // RELRO starts the first writable segment and is read-only once the loader has relocated it.
    const Span& relro = segments.relro;
    // The min leaves an empty span, dropped further down, when RELRO reaches the segment's end or
    // beyond.
    if (relro.begin <= span.begin && span.begin < relro.end)
      span.begin = std::min(relro.end, span.end);
    if (counters->begin >= span.begin && counters->end <= span.end &&
        counters->begin < counters->end) {
      spans.push_back({span.begin, counters->begin});
      spans.push_back({counters->end, span.end});
    } else {
      spans.push_back(span);
    }
  }

  ModuleImage image;
  image.loadAddress_ = map->l_addr;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 0x1000-byte pages, 0x5010 bytes become 0x6000.
  image.mappedSize_ = (segments.end - map->l_addr + page - 1) / page * page;
  image.counters_ = counters->begin;
  image.counterCount_ = counters->end - counters->begin;
  for (const Span& span : spans) {
    if (span.begin >= span.end) continue;
    Range range;
    range.at = span.begin;
    range.size = span.end - span.begin;
    // The saved bytes start at the same offset within a word as the original, so both sides of the
    // copy share their alignment. For 10 bytes at 0x1003 the offset is 3, and (3 + 10 + 7) / 8
    // gives 2 words.
    const std::size_t offset = span.begin % sizeof(std::uint64_t);
    range.words.resize((offset + range.size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    CopyRaw(reinterpret_cast<std::uintptr_t>(range.words.data()) + offset, range.at, range.size);
    image.ranges_.push_back(std::move(range));
  }
  return image;
}

void ModuleImage::Restore() const {
  for (const Range& range : ranges_) {
    const std::size_t offset = range.at % sizeof(std::uint64_t);
    CopyRaw(range.at, reinterpret_cast<std::uintptr_t>(range.words.data()) + offset, range.size);
  }
}

std::size_t ModuleImage::Bytes() const {
  std::size_t bytes = 0;
  for (const Range& range : ranges_) bytes += range.size;
  return bytes;
}

}  // namespace corvane_fuzz
