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

TEST_F(Allocation, DisplayWithoutMemoryIsRefusedWithZero) {
  MakeDefaultWorld();
  Load();
  const MFDMessageProc handler = host.displays.FindMode("Corvane")->handler;
  const std::intptr_t vessel = reinterpret_cast<std::intptr_t>(world.Find(shuttle)->vessel.get());
  allocations::FailNothrowAt(1, /*persistent=*/false);
  EXPECT_EQ(handler(OAPI_MSG_MFD_OPENED, 1, 256u | (256u << 16), vessel), 0);
  allocations::FailNothrowAt(1, /*persistent=*/true);
  EXPECT_EQ(handler(OAPI_MSG_MFD_OPENED, 1, 256u | (256u << 16), vessel), 0);
  EXPECT_FALSE(host.OpenDisplay(256, 256).has_value());
  allocations::StopFailing();
  EXPECT_EQ(allocations::LiveNothrow(), 4);
  // The module goes on recording, and the next display opens.
  Step(0.0);
  const int display = Open();
  EXPECT_EQ(SampleIndex(display), 1);
}

TEST_F(Allocation, LoadAndUnloadLeaveNoModuleMemory) {
  MakeDefaultWorld();
  allocations::Reset();
  Load();
  EXPECT_EQ(allocations::LiveNothrow(), 4);
  const int display = Open();
  EXPECT_EQ(allocations::LiveNothrow(), 5);
  host.displays.Close(display);
  EXPECT_EQ(allocations::LiveNothrow(), 4);
  Unload();
  EXPECT_EQ(allocations::LiveNothrow(), 0);
}

}  // namespace
}  // namespace corvane_test
