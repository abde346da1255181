// Memory: the recorder and the paint allocate nothing, and every allocation the module makes
// (four buffers at start, one object per display) may fail without harm.
#include "support/Allocations.h"
#include "support/ModuleFixture.h"

namespace corvane_test {

struct AllocationFailure {
  const char* name;
  int nth;  // which of the start-up allocations fails: 1 altitude ... 4 density
  bool persistent;
};

namespace {

using Allocation = ModuleTest;

TEST_F(Allocation, TimeStepsAndPaintsAllocateNothing) {
  MakeDefaultWorld();
  Load();
  const int display = Open();
  host.journal.enabled = false;  // a quiet host: it keeps no record of calls or drawing
  auto paint = [&] { host.displays.Paint(display, /*record=*/false); };
  paint();  // anything the C library sets up once, it sets up before the count
  allocations::Reset();
  for (int n = 0; n < 10000; ++n) Step(2.5 * n);  // a sample due every other step
  for (int mode = 0; mode < 4; ++mode) {
    for (int n = 0; n < 250; ++n) paint();
    world.AmbientOf(shuttle) = InVacuum(earth, 200000.0);  // the notice instead of the readout
    for (int n = 0; n < 250; ++n) paint();
    world.AmbientOf(shuttle) = InAtmosphere(earth, 1.0e7, 1.0e-5, 101325.0, 1.0e-300);
    Key(display, OAPI_KEY_M);
  }
  EXPECT_EQ(allocations::Count(), 0u);
  if (allocations::MallocCount() >= 0) {
    EXPECT_EQ(allocations::MallocCount(), 0);
  }
  EXPECT_EQ(SampleIndex(display), 5000 % 200);
}

class StartWithoutMemory : public ModuleTest,
                           public ::testing::WithParamInterface<AllocationFailure> {};

TEST_P(StartWithoutMemory, RegistersNothingAndLeavesNothingBehind) {
  const AllocationFailure& c = GetParam();
  MakeDefaultWorld();
  allocations::Reset();
  allocations::FailNothrowAt(c.nth, c.persistent);
  Load();
  allocations::StopFailing();
  EXPECT_EQ(allocations::NothrowRequests(), 4) << "every buffer is asked for";
  EXPECT_EQ(allocations::LiveNothrow(), 0) << "the buffers that were had are released";
  EXPECT_TRUE(host.journal.Matching("oapiRegisterMFDMode").empty());
  EXPECT_TRUE(host.displays.Modes().empty());
  // Time steps, a second exit and the unload touch no missing buffer and unregister nothing.
  host.journal.Clear();
  for (int n = 0; n < 20; ++n) Step(5.0 * n);
  host.Module().exitModule(nullptr);
  Unload();
  EXPECT_TRUE(host.journal.Lines().empty());
  EXPECT_EQ(allocations::LiveNothrow(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartWithoutMemory,
                         ::testing::Values(AllocationFailure{"AltitudeOnce", 1, false},
                                           AllocationFailure{"TemperatureOnce", 2, false},
                                           AllocationFailure{"PressureOnce", 3, false},
                                           AllocationFailure{"DensityOnce", 4, false},
                                           AllocationFailure{"AltitudeOnward", 1, true},
                                           AllocationFailure{"TemperatureOnward", 2, true},
                                           AllocationFailure{"PressureOnward", 3, true},
                                           AllocationFailure{"DensityOnward", 4, true}),
                         CaseName());

// The host writes into whatever message 1 returns: a display must be had without the heap.
TEST_F(Allocation, DisplaysComeFromStorageKeptFromLoadWhateverTheHeapSays) {
  MakeDefaultWorld();
  Load();
  allocations::FailNothrowAt(1, /*persistent=*/true);
  std::vector<int> displays;
  for (int n = 0; n < 32; ++n) displays.push_back(Open());
  EXPECT_EQ(allocations::LiveNothrow(), 4) << "only the four buffers are on the heap";
  // Storage given back through the deleting destructor is had again.
  for (int n = 0; n < 32; n += 2) host.displays.Close(displays[static_cast<std::size_t>(n)]);
  for (int n = 0; n < 16; ++n) Open();
  allocations::StopFailing();
  Step(0.0);
  EXPECT_EQ(SampleIndex(displays.back()), 1);
  EXPECT_EQ(Paint(displays.back()).title, "Atmosphere: Earth     Tgt: Shuttle");
}

// Beyond 32 displays open at once the heap is asked; only with that exhausted too is a display
// refused, and the host would then crash.
TEST_F(Allocation, TheThirtyThirdDisplayComesFromTheHeap) {
  MakeDefaultWorld();
  Load();
  for (int n = 0; n < 32; ++n) Open();
  const int extra = Open();
  EXPECT_EQ(allocations::LiveNothrow(), 5);
  host.displays.Close(extra);
  EXPECT_EQ(allocations::LiveNothrow(), 4) << "the heap display given back";
  allocations::FailNothrowAt(1, /*persistent=*/false);
  EXPECT_FALSE(host.OpenDisplay(256, 256).has_value());
  allocations::StopFailing();
  ASSERT_TRUE(host.Fault().has_value());
  EXPECT_THAT(
      *host.Fault(),
      ::testing::StartsWith(
          "the host would crash: the handler of mode \"Corvane\" answered message 1 with 0"));
  host.ClearFault();
}

TEST_F(Allocation, LoadAndUnloadLeaveNoModuleMemory) {
  MakeDefaultWorld();
  allocations::Reset();
  Load();
  EXPECT_EQ(allocations::LiveNothrow(), 4);
  const int display = Open();
  EXPECT_EQ(allocations::LiveNothrow(), 4) << "a display needs no heap";
  host.displays.Close(display);
  EXPECT_EQ(allocations::LiveNothrow(), 4);
  Unload();
  EXPECT_EQ(allocations::LiveNothrow(), 0);
}

}  // namespace
}  // namespace corvane_test
