// The module binary loaded and unloaded 10,000 times, with a display opened, painted, pressed
// and closed and samples recorded in each cycle: the process's memory stays flat. A leak of one
// buffer per cycle would be 8 MB; the bounds allow a few kilobytes of allocator noise.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "MemoryUse.h"
#include "simhost/Host.h"

namespace corvane_stress {
namespace {

constexpr int kWarmUpCycles = 200;  // the loader and the allocators settle in these
constexpr int kCycles = 10'000;
constexpr std::size_t kHeapSlack = std::size_t{16} * 1024;
constexpr std::size_t kResidentSlack = std::size_t{2} * 1024 * 1024;
// The allocators may split or add a region now and then; a binary left behind per cycle would
// add thousands.
constexpr std::size_t kMappingSlack = 16;

void OneCycle(simhost::Host& host) {
  std::string error;
  ASSERT_TRUE(host.LoadModule(CORVANE_MODULE_PATH, error)) << error;
  std::optional<int> display = host.OpenDisplay(256, 256);
  ASSERT_TRUE(display.has_value());
  for (double t = 0.0; t <= 10.0; t += 5.0) host.Timestep(t);
  host.displays.Paint(*display, false);
  host.displays.ConsumeButton(*display, 1, 1);
  host.displays.Close(*display);
  ASSERT_TRUE(host.UnloadModule()) << "the module stayed in the process";
}

TEST(LoadCycles, TenThousandLoadsAndUnloadsKeepMemoryFlat) {
  simhost::Host& host = simhost::Host::Get();
  host.Reset();
  host.journal.enabled = false;  // the journal would grow by design
  const OBJHANDLE earth = host.world.AddBody("Earth");
  host.world.AddVessel("Shuttle", {earth, earth, 10000.0, 223.25, 26436.0, 0.41351});

  for (int i = 0; i < kWarmUpCycles; ++i) ASSERT_NO_FATAL_FAILURE(OneCycle(host));
  const MemoryUse before = MeasureMemory();
  for (int i = 0; i < kCycles; ++i) ASSERT_NO_FATAL_FAILURE(OneCycle(host));
  const MemoryUse after = MeasureMemory();
  std::printf("heap %zu -> %zu bytes, resident %zu -> %zu KiB, mappings %zu -> %zu\n",
              before.heapBytes, after.heapBytes, before.residentBytes / 1024,
              after.residentBytes / 1024, before.mappings, after.mappings);

  EXPECT_LE(after.heapBytes, before.heapBytes + kHeapSlack);
  EXPECT_EQ(MappingsOf(CORVANE_MODULE_PATH), 0u) << "the binary stays mapped after unloading";
  EXPECT_LE(after.mappings, before.mappings + kMappingSlack);
  if (ResidentSizeIsMeaningful()) {
    EXPECT_LE(after.residentBytes, before.residentBytes + kResidentSlack);
  }
  host.Reset();
}

}  // namespace
}  // namespace corvane_stress
