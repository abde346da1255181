#include "MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_STRESS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_STRESS_ASAN 1
#endif
#endif

#if defined(CORVANE_STRESS_ASAN)
// From the sanitizer runtime's allocator interface (gcc installs no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace corvane_stress {

namespace {

std::size_t HeapBytes() {
#if defined(CORVANE_STRESS_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Lines of /proc/self/maps that contain `text` (all of them for the empty text).
std::size_t MapLinesWith(std::string_view text) {
  std::ifstream maps("/proc/self/maps");
  std::size_t lines = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.find(text) != std::string::npos) ++lines;
  }
  return lines;
}

}  // namespace

MemoryUse MeasureMemory() { return {HeapBytes(), ResidentBytes(), MapLinesWith("")}; }

std::size_t MappingsOf(std::string_view path) { return MapLinesWith(path); }

bool ResidentSizeIsMeaningful() {
#if defined(CORVANE_STRESS_ASAN)
  return false;
#else
  return true;
#endif
}

}  // namespace corvane_stress
