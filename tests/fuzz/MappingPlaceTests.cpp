// The fuzzer's MappingPlace: with a higher free gap about, the kernel's next mapping of the size
// goes to the prepared range; a held range is left alone by other mappings; a range that is not
// free cannot be prepared.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "fuzz/MappingPlace.h"

namespace corvane_fuzz {
namespace {

const std::size_t kSize = 16 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// Valgrind chooses the places of mappings itself, not as the kernel does; the fuzzer never runs
// under it.
bool UnderValgrind() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr &&
         std::string_view(preload).find("vgpreload") != std::string_view::npos;
}

void* MapAnywhere() {
  void* p = mmap(nullptr, kSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

TEST(MappingPlace, TheNextMappingOfTheSizeGoesToThePreparedRangeNotToAHigherGap) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind places mappings by its own rules";
  // Two mappings side by side, the later one lower; both freed leave one gap whose top the
  // kernel would choose next.
  void* higher = MapAnywhere();
  void* lower = MapAnywhere();
  ASSERT_NE(higher, nullptr);
  ASSERT_NE(lower, nullptr);
  munmap(higher, kSize);
  munmap(lower, kSize);
  const auto wanted = reinterpret_cast<std::uintptr_t>(lower);

  void* unprepared = MapAnywhere();
  EXPECT_NE(unprepared, lower) << "nothing to prepare: the range was the kernel's choice anyway";
  munmap(unprepared, kSize);

  MappingPlace place;
  ASSERT_TRUE(place.Prepare(wanted, kSize));
  void* prepared = MapAnywhere();
  EXPECT_EQ(prepared, lower);
  place.Release();
  munmap(prepared, kSize);
}

TEST(MappingPlace, AHeldRangeIsTakenByNoOtherMappingUntilPrepared) {
  if (UnderValgrind()) GTEST_SKIP() << "valgrind places mappings by its own rules";
  void* freed = MapAnywhere();
  ASSERT_NE(freed, nullptr);
  munmap(freed, kSize);
  const auto at = reinterpret_cast<std::uintptr_t>(freed);

  MappingPlace place;
  ASSERT_TRUE(place.Hold(at, kSize));
  void* intruder =
      mmap(freed, kSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  EXPECT_EQ(intruder, MAP_FAILED);
  void* elsewhere = MapAnywhere();
  EXPECT_NE(elsewhere, freed);

  ASSERT_TRUE(place.Prepare(at, kSize));
  void* prepared = MapAnywhere();
  EXPECT_EQ(prepared, freed);
  place.Release();
  munmap(prepared, kSize);
  munmap(elsewhere, kSize);
}

TEST(MappingPlace, ARangeInUseCannotBePrepared) {
  void* taken = MapAnywhere();
  ASSERT_NE(taken, nullptr);
  MappingPlace place;
  EXPECT_FALSE(place.Prepare(reinterpret_cast<std::uintptr_t>(taken), kSize));
  munmap(taken, kSize);
}

}  // namespace
}  // namespace corvane_fuzz
