/*
 * Walks the loaded objects, copies each one's counter section into memory, and later writes the
 * copies back. Only raw addresses are kept, so at Restore every object must be mapped where it was
 * at Take.
 */
#include "CoverageCounters.h"

#include <link.h>

#include <string>

#include "ElfSections.h"

namespace corvane_fuzz {

namespace {

int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& objects = *static_cast<std::vector<std::pair<std::uintptr_t, FileSection>>*>(data);
  // The executable's name is empty; objects without a file (the vDSO) have no counters.
  const std::string path = info->dlpi_name[0] == '\0' ? "/proc/self/exe" : info->dlpi_name;
  std::string error;
  const std::optional<FileSection> counters = CountersSection(path, error);
  // Objects whose file cannot be read, or has no counters, are passed over; returning 0 keeps the
  // walk going to the next one.
  if (counters && counters->size > 0) objects.emplace_back(info->dlpi_addr, *counters);
  return 0;
}

}  // namespace

CoverageCounters CoverageCounters::Take() {
  std::vector<std::pair<std::uintptr_t, FileSection>> found;
  dl_iterate_phdr(VisitObject, &found);
  CoverageCounters taken;
  for (const auto& [base, section] : found) {
    // The section address is relative, so the load base is added: 0x7000 + 0x120 gives 0x7120.
    Object object{base + section.address, std::vector<std::uint8_t>(section.size)};
    CopyRaw(reinterpret_cast<std::uintptr_t>(object.counts.data()), object.at, section.size);
    taken.objects_.push_back(std::move(object));
  }
  return taken;
}

void CoverageCounters::Restore() const {
  for (const Object& object : objects_) {
    const auto counts = reinterpret_cast<std::uintptr_t>(object.counts.data());
    CopyRaw(object.at, counts, object.counts.size());
  }
}

}  // namespace corvane_fuzz
