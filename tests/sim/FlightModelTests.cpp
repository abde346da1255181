// The flight model: the step times, altitudes along a trajectory, and what a vessel reports
// inside and outside its body's atmosphere.
#include <gtest/gtest.h>

#include "sim/app/Flyer.h"
#include "sim/scenario/Flight.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using sim::scenario::AltitudeAt;
using sim::scenario::TrajectoryPoint;

struct AltitudeCase {
  const char* name;
  double t;
  double altitude;
};

// Each point is a time and an altitude. The first is at 10, so that a query at 0 falls before the
// trajectory begins.
const std::vector<TrajectoryPoint> kUpAndDown = {{10, 0}, {20, 1000}, {40, 500}};

// At 15, halfway from 0 to 1000, the altitude is 500; at 30, halfway from 1000 down to 500, it is
// 750.
const AltitudeCase kAltitudes[] = {
    {"before_the_first_point_holds_it", 0, 0},  {"on_a_point", 20, 1000},
    {"between_points_linear", 15, 500},         {"on_the_way_down", 30, 750},
    {"after_the_last_point_holds_it", 99, 500},
};

class Altitudes : public ::testing::TestWithParam<AltitudeCase> {};

TEST_P(Altitudes, FollowTheTrajectory) {
  EXPECT_DOUBLE_EQ(AltitudeAt(kUpAndDown, GetParam().t), GetParam().altitude);
}

INSTANTIATE_TEST_SUITE_P(Trajectory, Altitudes, ::testing::ValuesIn(kAltitudes), CaseName());

TEST(Atmosphere, AboveTheCeilingThereIsNoAtmosphereReferenceAndEveryValueIsZero) {
  int body = 0;
  // The address of a local gives a non-null handle, enough to tell a set reference from a cleared
  // one.
  OBJHANDLE earth = reinterpret_cast<OBJHANDLE>(&body);
  sim::scenario::Atmosphere atmosphere{sim::atmosphere::MakeModel("earth-us1976"), 100000.0};
  const simhost::Ambient inside = sim::scenario::AmbientAt(earth, atmosphere, 100000.0);
  EXPECT_EQ(inside.atmRef, earth) << "the ceiling itself is still inside";
  EXPECT_GT(inside.pressure, 0.0);
  const simhost::Ambient outside = sim::scenario::AmbientAt(earth, atmosphere, 100001.0);
  // Leaving the air clears the atmosphere reference and the three air values; the surface
  // reference and the altitude stay.
  EXPECT_EQ(outside.surfaceRef, earth);
  EXPECT_EQ(outside.atmRef, nullptr);
  EXPECT_EQ(outside.altitude, 100001.0);
  EXPECT_EQ(outside.temperature, 0.0);
  EXPECT_EQ(outside.pressure, 0.0);
  EXPECT_EQ(outside.density, 0.0);
}

TEST(Atmosphere, AnAirlessBodyHasNoneEvenAtItsSurface) {
  int body = 0;
  OBJHANDLE moon = reinterpret_cast<OBJHANDLE>(&body);
  auto model = sim::atmosphere::MakeModel("none");
  // Read before the model is moved into the atmosphere below, because the moved-from pointer must
  // not be used for it afterwards.
  const double ceiling = model->DefaultCeiling();
  const sim::scenario::Atmosphere atmosphere{std::move(model), ceiling};
  EXPECT_EQ(sim::scenario::AmbientAt(moon, atmosphere, 0.0).atmRef, nullptr);
}

struct StepCase {
  const char* name;
  double step;
  double duration;
  long grid;  // steps at 0, step, 2 step ... before the last one, at the duration
};

// The count leaves out the step at the duration itself: 1000 s in whole seconds has grid steps 0
// to 999. In doubles 0.3 / 0.1 comes out just below 3, so cutting off the fraction would give 2
// and lose the step at 0.2; the three expected are 0, 0.1 and 0.2.
const StepCase kSteps[] = {
    {"whole_seconds", 1.0, 1000.0, 1000},
    {"duration_off_the_grid", 3.0, 10.0, 4},  // 0 3 6 9, then 10
    {"tenths_that_do_not_add_up_exactly", 0.1, 0.3, 3},
    {"no_duration", 1.0, 0.0, 0},  // only the step at 0
};

class StepTimes : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTimes, EndExactlyAtTheDuration) {
  EXPECT_EQ(sim::app::GridSteps(GetParam().step, GetParam().duration), GetParam().grid);
}

INSTANTIATE_TEST_SUITE_P(Flight, StepTimes, ::testing::ValuesIn(kSteps), CaseName());

}  // namespace
}  // namespace corvane_test
