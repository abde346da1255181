// Mars's model against NASA Glenn's published curve fit (Mars Atmosphere Model, Metric Units):
//   h < 7000 m: T = -31 - 0.000998 h;  h > 7000 m: T = -23.4 - 0.00222 h  (deg C)
//   p = 0.699 exp(-0.00009 h) (kPa);  rho = p / (0.1921 (T + 273.1))
// The expected values below were worked out by hand from those formulas.
#include <gtest/gtest.h>

#include "AtmosphereTesting.h"

namespace atmosphere_test {
namespace {

using atmosphere_test::PrintTo;  // so that GoogleTest names the cases below when it prints them

using sim::atmosphere::AmbientValues;

struct FitValues {
  const char* name;
  double altitude;     // m above the datum
  double temperature;  // K
  double pressure;     // N/m^2
  double density;      // kg/m^3
};

const FitValues kFitValues[] = {
    {"below_datum_5km", -5000.0, 247.14, 1096.250, 0.02309549},
    {"datum", 0.0, 242.15, 699.0, 0.01502986},
    {"lower_part_3km", 3000.0, 239.156, 533.6023, 0.01161716},
    {"break_7km_on_lower_line", 7000.0, 235.164, 372.2817, 0.008242630},
    {"upper_part_10km", 10000.0, 227.55, 284.1922, 0.006502845},
    {"upper_part_25km", 25000.0, 194.25, 73.67406, 0.001974868},
    {"top_of_fit_50km", 50000.0, 138.75, 7.765189, 2.914393e-4},
};

// Tight enough to tell the density formula's 273.1 from 273.15.
constexpr double kFitTolerance = 1e-6;

class MarsFitTest : public ::testing::TestWithParam<FitValues> {};

TEST_P(MarsFitTest, FollowsThePublishedFormulas) {
  const FitValues& expected = GetParam();
  EXPECT_TRUE(ValuesNear(RequireValues(*RequireModel("mars"), expected.altitude),
                         {expected.temperature, expected.pressure, expected.density},
                         kFitTolerance));
}

INSTANTIATE_TEST_SUITE_P(Glenn, MarsFitTest, ::testing::ValuesIn(kFitValues), CaseName{});

// The fit's two temperature lines miss each other by 0.954 K at 7000 m; the model keeps that
// step as published, while pressure, a single formula, carries straight through.
TEST(MarsTest, AtTheBreakPressureIsContinuousAndTemperatureStepsAsPublished) {
  const auto mars = RequireModel("mars");
  const AmbientValues below = RequireValues(*mars, 7000.0 - 1e-3);
  const AmbientValues above = RequireValues(*mars, 7000.0 + 1e-3);
  EXPECT_TRUE(NearRelative(above.pressure, below.pressure, 1e-6));
  EXPECT_NEAR(below.temperature - above.temperature, 0.954, 1e-5);
  EXPECT_TRUE(NearRelative(above.density, 0.008276211, 1e-6));
}

// Above the fit's top the temperature is held and the air goes on thinning, to the ceiling and
// well beyond it.
TEST(MarsTest, AboveTheFitTemperatureIsHeldAndTheAirThinsSteadily) {
  const auto mars = RequireModel("mars");
  EXPECT_TRUE(ThinsSteadily(*mars, 50000.0, 2.0 * mars->DefaultCeiling() + 100000.0, 100.0,
                            TemperatureTrend::Held));
  // The fit's pressure law holds all the way: 0.699 kPa exp(-0.00009 h).
  EXPECT_TRUE(NearRelative(RequireValues(*mars, 100000.0).pressure, 0.08626345, 1e-6));
}

TEST(MarsTest, CeilingLiesAboveTheFit) {
  EXPECT_GT(RequireModel("mars")->DefaultCeiling(), 50000.0);
}

// 10 km below the datum is deeper than any basin on Mars; lower altitudes get the values there.
TEST(MarsTest, BelowTheDeepestBasinsValuesAreHeld) {
  const auto mars = RequireModel("mars");
  const AmbientValues lowest = RequireValues(*mars, -10000.0);
  EXPECT_TRUE(NearRelative(lowest.pressure, 1719.263, 1e-6));
  for (const double altitude : {-10000.1, -50000.0, -1.0e7}) {
    SCOPED_TRACE(altitude);
    EXPECT_TRUE(ValuesNear(RequireValues(*mars, altitude), lowest, 0.0));
  }
}

}  // namespace
}  // namespace atmosphere_test
