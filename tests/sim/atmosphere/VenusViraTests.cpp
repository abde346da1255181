// Venus's model against the Venus International Reference Atmosphere (Seiff et al. 1985), its
// table for low latitudes, and against the physics any such table obeys: the gas law and
// hydrostatic balance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>

#include "AtmosphereTesting.h"

namespace atmosphere_test {
namespace {

using atmosphere_test::PrintTo;  // so that GoogleTest names the cases below when it prints them

using sim::atmosphere::AmbientValues;

struct TableEntry {
  const char* name;
  double altitude;     // m above the reference radius of 6052 km
  double temperature;  // K
  double pressure;     // N/m^2
  double density;      // kg/m^3
};

const TableEntry kTable[] = {
    {"surface_0km", 0.0, 735.3, 9.210e6, 64.79},
    {"lower_atmosphere_5km", 5000.0, 696.8, 6.665e6, 49.87},
    {"lower_atmosphere_10km", 10000.0, 658.2, 4.739e6, 37.72},
    {"lower_atmosphere_15km", 15000.0, 620.8, 3.304e6, 27.95},
    {"lower_atmosphere_20km", 20000.0, 580.7, 2.252e6, 20.39},
    {"lower_atmosphere_25km", 25000.0, 537.6, 1.493e6, 14.57},
    {"lower_atmosphere_30km", 30000.0, 496.9, 9.581e5, 10.15},
    {"lower_atmosphere_35km", 35000.0, 453.7, 5.917e5, 6.831},
    {"lower_atmosphere_40km", 40000.0, 417.6, 3.501e5, 4.404},
    {"lower_atmosphere_45km", 45000.0, 385.4, 1.979e5, 2.693},
    {"cloud_layer_50km", 50000.0, 350.5, 1.066e5, 1.594},
    {"cloud_layer_55km", 55000.0, 302.3, 5.314e4, 0.9207},
    {"cloud_layer_60km", 60000.0, 262.8, 2.357e4, 0.4694},
    {"cloud_tops_65km", 65000.0, 243.2, 9.765e3, 0.2098},
    {"mesosphere_70km", 70000.0, 229.8, 3.690e3, 0.08393},
    {"mesosphere_80km", 80000.0, 197.1, 476.0, 1.262e-2},
    {"mesosphere_90km", 90000.0, 169.4, 37.36, 1.152e-3},
    {"top_of_table_100km", 100000.0, 175.4, 2.660, 7.923e-5},
};

// The model passes through its entries; the slack is the rounding of exp(log(value)).
constexpr double kEntryTolerance = 1e-9;

class VenusTableTest : public ::testing::TestWithParam<TableEntry> {};

TEST_P(VenusTableTest, MeetsTheReferenceAtmosphereAtItsEntries) {
  const TableEntry& expected = GetParam();
  EXPECT_TRUE(ValuesNear(RequireValues(*RequireModel("venus-vira"), expected.altitude),
                         {expected.temperature, expected.pressure, expected.density},
                         kEntryTolerance));
}

// A density that does not belong with its pressure and temperature is a mistyped entry: carbon
// dioxide is a perfect gas to within about 1 % even at the surface, with VIRA's mean molecular
// weight of 43.44 kg/kmol (96.5 % CO2, 3.5 % N2).
TEST_P(VenusTableTest, DensityFollowsFromPressureAndTemperatureByTheGasLaw) {
  const AmbientValues values = RequireValues(*RequireModel("venus-vira"), GetParam().altitude);
  constexpr double kMolarMass = 43.44;      // kg/kmol
  constexpr double kGasConstant = 8314.46;  // J/(kmol K)
  constexpr double kNonIdealTolerance = 0.015;
  EXPECT_TRUE(NearRelative(values.density,
                           values.pressure * kMolarMass / (kGasConstant * values.temperature),
                           kNonIdealTolerance));
}

INSTANTIATE_TEST_SUITE_P(Vira, VenusTableTest, ::testing::ValuesIn(kTable), CaseName{});

// The figures every description of Venus gives: 9.2 MPa, 737 K and 65 kg/m^3 on the ground.
TEST(VenusTest, SurfaceValuesAreThoseOfVenus) {
  const AmbientValues surface = RequireValues(*RequireModel("venus-vira"), 0.0);
  EXPECT_TRUE(NearRelative(surface.pressure, 9.2e6, 0.005));
  EXPECT_TRUE(NearRelative(surface.temperature, 737.0, 0.005));
  EXPECT_TRUE(NearRelative(surface.density, 65.0, 0.01));
}

constexpr double kGravitationalParameter = 3.24859e14;  // GM of Venus, m^3/s^2
constexpr double kReferenceRadius = 6052000.0;          // m

double Gravity(double altitude) {
  const double radius = kReferenceRadius + altitude;
  return kGravitationalParameter / (radius * radius);
}

// The weight of the air holds up the pressure: from one entry to the next the pressure falls by
// exp(-integral of M g / (R T) dz), with the temperature between them as the model has it. An
// entry whose pressure or temperature is off by a few per cent breaks this by as much; the
// entries as tabulated keep it to 3.5 % (the 10 km intervals above 70 km, where the temperature
// profile bends between the entries).
TEST(VenusTest, EachIntervalOfTheTableIsInHydrostaticBalance) {
  const auto venus = RequireModel("venus-vira");
  constexpr double kMolarMass = 43.44;      // kg/kmol
  constexpr double kGasConstant = 8314.46;  // J/(kmol K)
  constexpr double kBalanceTolerance = 0.04;
  for (std::size_t i = 0; i + 1 < std::size(kTable); ++i) {
    const double bottom = kTable[i].altitude;
    const double top = kTable[i + 1].altitude;
    SCOPED_TRACE(::testing::Message() << "from " << bottom << " m to " << top << " m");
    constexpr int kSteps = 200;  // Simpson's rule, exact enough for these smooth integrands
    const double width = (top - bottom) / kSteps;
    double integral = 0.0;
    for (int step = 0; step <= kSteps; ++step) {
      const double z = bottom + width * step;
      const double weight = step == 0 || step == kSteps ? 1.0 : (step % 2 == 1 ? 4.0 : 2.0);
      integral +=
          weight * kMolarMass * Gravity(z) / (kGasConstant * RequireValues(*venus, z).temperature);
    }
    integral *= width / 3.0;
    EXPECT_TRUE(NearRelative(std::log(kTable[i].pressure / kTable[i + 1].pressure), integral,
                             kBalanceTolerance));
  }
}

// Between the entries, too, pressure and density keep dp/dz = -rho g roughly: interpolation that
// bulges between the entries, or one quantity interpolated unlike the other, breaks it by far
// more. Where the entries are 10 km apart (70 to 100 km) it holds to 5.5 %, elsewhere to 3.7 %.
TEST(VenusTest, PressureAndDensityStayNearHydrostaticBalanceBetweenTheEntries) {
  const auto venus = RequireModel("venus-vira");
  constexpr double kHalfStep = 1.0;  // m either side
  for (double altitude = 0.0; altitude <= 100000.0; altitude += 500.0) {
    SCOPED_TRACE(::testing::Message() << "at " << altitude << " m");
    const double gradient = (RequireValues(*venus, altitude + kHalfStep).pressure -
                             RequireValues(*venus, altitude - kHalfStep).pressure) /
                            (2.0 * kHalfStep);
    const double tolerance = altitude > 70000.0 ? 0.055 : 0.037;
    EXPECT_TRUE(NearRelative(-gradient, RequireValues(*venus, altitude).density * Gravity(altitude),
                             tolerance));
  }
}

// Up to the table's top pressure and density fall at every step; the temperature falls to the
// cold mesosphere near 90 km and warms a little above it.
TEST(VenusTest, ThinsSteadilyUpToTheTopOfTheTable) {
  const auto venus = RequireModel("venus-vira");
  EXPECT_TRUE(ThinsSteadily(*venus, -5000.0, 100000.0, 100.0, TemperatureTrend::Any));
  double previous = RequireValues(*venus, -5000.0).temperature;
  for (double altitude = -4900.0; altitude <= 90000.0; altitude += 100.0) {
    const double temperature = RequireValues(*venus, altitude).temperature;
    ASSERT_LT(temperature, previous) << altitude;
    previous = temperature;
  }
  EXPECT_GT(RequireValues(*venus, 100000.0).temperature, previous);
}

// Above the table the temperature is held and the air goes on thinning, with its density keeping
// its ratio to the pressure, to the ceiling and well beyond it.
TEST(VenusTest, AboveTheTableTemperatureIsHeldAndTheAirThinsSteadily) {
  const auto venus = RequireModel("venus-vira");
  EXPECT_TRUE(ThinsSteadily(*venus, 100000.0, 2.0 * venus->DefaultCeiling() + 100000.0, 100.0,
                            TemperatureTrend::Held));
  const AmbientValues top = RequireValues(*venus, 100000.0);
  EXPECT_TRUE(ValuesNear(RequireValues(*venus, 100000.0 + 1e-3), top, 1e-6));
  // The table's last interval falls by a factor of 14.05 in 10 km.
  const AmbientValues above = RequireValues(*venus, 110000.0);
  EXPECT_TRUE(NearRelative(above.pressure, 2.660 * 2.660 / 37.36, 1e-9));
  EXPECT_TRUE(NearRelative(above.density / above.pressure, top.density / top.pressure, 1e-12));
}

TEST(VenusTest, CeilingLiesAtOrAboveTheTopOfTheTable) {
  EXPECT_GE(RequireModel("venus-vira")->DefaultCeiling(), 100000.0);
}

// 5 km below the reference radius is deeper than any lowland of Venus; down to there the first
// interval goes on (7.7 K per km), and lower altitudes get the values there.
TEST(VenusTest, BelowTheDeepestLowlandsValuesAreHeld) {
  const auto venus = RequireModel("venus-vira");
  const AmbientValues lowest = RequireValues(*venus, -5000.0);
  EXPECT_NEAR(lowest.temperature, 735.3 + 5.0 * (735.3 - 696.8) / 5.0, 1e-9);
  EXPECT_TRUE(NearRelative(lowest.pressure, 9.210e6 * 92.10 / 66.65, 1e-9));
  for (const double altitude : {-5000.1, -20000.0, -1.0e7}) {
    SCOPED_TRACE(altitude);
    EXPECT_TRUE(ValuesNear(RequireValues(*venus, altitude), lowest, 0.0));
  }
}

}  // namespace
}  // namespace atmosphere_test
