// Earth's model against the U.S. Standard Atmosphere, 1976.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AtmosphereTesting.h"

namespace atmosphere_test {
namespace {

using atmosphere_test::PrintTo;  // so that GoogleTest names the cases below when it prints them

using sim::atmosphere::AmbientValues;

constexpr double kEarthRadius = 6356766.0;  // r0 of the standard, m

// The geometric altitude of a geopotential altitude, by the standard's definition of the latter.
double GeometricAltitude(double geopotentialAltitude) {
  return kEarthRadius * geopotentialAltitude / (kEarthRadius - geopotentialAltitude);
}

struct PublishedValues {
  const char* name;
  double altitude;  // geometric, m
  double temperature;
  double pressure;
  double density;
};

// The standard's layer bases (given in geopotential altitude) and its tables by geometric
// altitude, from 1 km below sea level to its top at 1000 km.
const PublishedValues kPublishedValues[] = {
    {"below_sea_level_1km", -1000.0, 294.65, 1.1393e5, 1.3470},
    {"sea_level", 0.0, 288.15, 101325.0, 1.2250},
    {"troposphere_5km", 5000.0, 255.68, 54048.0, 0.73643},
    {"troposphere_10km", 10000.0, 223.25, 26500.0, 0.41351},
    {"tropopause_base_11km_geopotential", GeometricAltitude(11000.0), 216.65, 22632.1, 0.36392},
    {"tropopause_15km", 15000.0, 216.65, 12111.0, 0.19476},
    {"stratosphere_base_20km_geopotential", GeometricAltitude(20000.0), 216.65, 5474.89, 0.088035},
    {"stratosphere_25km", 25000.0, 221.55, 2549.2, 0.040084},
    {"stratosphere_30km", 30000.0, 226.51, 1197.0, 0.018410},
    {"second_gradient_32km_geopotential", GeometricAltitude(32000.0), 228.65, 868.019, 0.013225},
    {"stratosphere_40km", 40000.0, 250.35, 287.14, 3.9957e-3},
    {"stratopause_47km_geopotential", GeometricAltitude(47000.0), 270.65, 110.906, 0.0014275},
    {"stratopause_50km", 50000.0, 270.65, 79.779, 1.0269e-3},
    {"mesosphere_base_51km_geopotential", GeometricAltitude(51000.0), 270.65, 66.9389, 8.6160e-4},
    {"mesosphere_60km", 60000.0, 247.02, 21.958, 3.0968e-4},
    {"mesosphere_70km", 70000.0, 219.59, 5.2209, 8.2829e-5},
    {"upper_mesosphere_71km_geopotential", GeometricAltitude(71000.0), 214.65, 3.95642, 6.4211e-5},
    {"mesosphere_80km", 80000.0, 198.64, 1.0524, 1.8458e-5},
    {"top_of_layers_86km", 86000.0, 186.87, 0.37338, 6.958e-6},
    {"thermosphere_90km", 90000.0, 186.87, 1.8359e-1, 3.416e-6},
    {"thermosphere_100km", 100000.0, 195.08, 3.2011e-2, 5.604e-7},
    {"thermosphere_110km", 110000.0, 240.00, 7.1042e-3, 9.708e-8},
    {"thermosphere_120km", 120000.0, 360.00, 2.5382e-3, 2.222e-8},
    {"thermosphere_150km", 150000.0, 634.39, 4.5422e-4, 2.076e-9},
    {"thermosphere_200km", 200000.0, 854.56, 8.4736e-5, 2.541e-10},
    {"thermosphere_300km", 300000.0, 976.01, 8.7704e-6, 1.916e-11},
    {"exosphere_500km", 500000.0, 999.24, 3.0236e-7, 5.215e-13},
    {"top_of_standard_1000km", 1000000.0, 1000.0, 7.5138e-9, 3.561e-15},
};

constexpr double kPublishedTolerance = 1e-3;  // 0.1 %

class Us1976PublishedValuesTest : public ::testing::TestWithParam<PublishedValues> {};

TEST_P(Us1976PublishedValuesTest, MatchesTheStandardWithinATenthOfAPercent) {
  const PublishedValues& expected = GetParam();
  EXPECT_TRUE(ValuesNear(RequireValues(*RequireModel("earth-us1976"), expected.altitude),
                         {expected.temperature, expected.pressure, expected.density},
                         kPublishedTolerance));
}

INSTANTIATE_TEST_SUITE_P(Standard, Us1976PublishedValuesTest, ::testing::ValuesIn(kPublishedValues),
                         CaseName{});

// Where one formula hands over to the next: the layer bases, the top of the layers, and the
// bends of the temperature profile above them.
struct Join {
  const char* name;
  double altitude;  // geometric, m
};

const Join kJoins[] = {
    {"tropopause_11km_geopotential", GeometricAltitude(11000.0)},
    {"stratosphere_20km_geopotential", GeometricAltitude(20000.0)},
    {"second_gradient_32km_geopotential", GeometricAltitude(32000.0)},
    {"stratopause_47km_geopotential", GeometricAltitude(47000.0)},
    {"mesosphere_51km_geopotential", GeometricAltitude(51000.0)},
    {"upper_mesosphere_71km_geopotential", GeometricAltitude(71000.0)},
    {"molecular_weight_change_from_80km", 80000.0},
    {"layers_to_upper_atmosphere_86km", 86000.0},
    {"isothermal_to_elliptic_91km", 91000.0},
    {"elliptic_to_linear_110km", 110000.0},
    {"linear_to_exponential_120km", 120000.0},
};

class Us1976JoinTest : public ::testing::TestWithParam<Join> {};

TEST_P(Us1976JoinTest, ValuesAreContinuousAcrossTheJoin) {
  const auto earth = RequireModel("earth-us1976");
  const double altitude = GetParam().altitude;
  constexpr double kStep = 1e-3;  // m on either side
  // The standard's rounded constants leave 0.0003 K between its segments at 110 km.
  constexpr double kTolerance = 1e-5;
  EXPECT_TRUE(ValuesNear(RequireValues(*earth, altitude + kStep),
                         RequireValues(*earth, altitude - kStep), kTolerance));
}

INSTANTIATE_TEST_SUITE_P(Standard, Us1976JoinTest, ::testing::ValuesIn(kJoins), CaseName{});

// From 11 to 20 km geopotential the temperature is 216.65 K throughout and the pressure falls
// exponentially, with the scale height R* T / (g0 M0) = 6341.62 m'.
TEST(Us1976Test, TropopauseIsIsothermalWithExponentialPressure) {
  const auto earth = RequireModel("earth-us1976");
  constexpr double kScaleHeight = 8314.32 * 216.65 / (9.80665 * 28.9644);
  const double basePressure = RequireValues(*earth, GeometricAltitude(11000.0)).pressure;
  for (double geopotential = 11000.0; geopotential <= 20000.0; geopotential += 500.0) {
    SCOPED_TRACE(geopotential);
    const AmbientValues values = RequireValues(*earth, GeometricAltitude(geopotential));
    EXPECT_NEAR(values.temperature, 216.65, 1e-9);
    EXPECT_TRUE(NearRelative(
        values.pressure, basePressure * std::exp(-(geopotential - 11000.0) / kScaleHeight), 1e-9));
  }
}

// Above the layers the model interpolates, and must still behave like air thinning out: from
// 86 km to the ceiling and well beyond it, pressure and density positive and falling at every
// step, and the temperature never falling (the standard's profile rises from 91 km on).
TEST(Us1976Test, UpperAtmosphereThinsSteadilyToWellAboveTheCeiling) {
  const auto earth = RequireModel("earth-us1976");
  EXPECT_TRUE(ThinsSteadily(*earth, 86000.0, 2.0 * earth->DefaultCeiling() + 1.0e6, 100.0,
                            TemperatureTrend::NeverFalling));
}

// Pressure and density are interpolated separately above 86 km; the molecular weight they imply
// with the temperature, M = rho R* T / p, must still fall steadily from that of sea-level air as
// the heavier gases give way to atomic oxygen and helium, as in the standard (about 21.3 kg/kmol
// at 200 km, 3.9 at 1000 km).
TEST(Us1976Test, ImpliedMolecularWeightFallsSteadilyAbove86Km) {
  const auto earth = RequireModel("earth-us1976");
  const auto molecularWeight = [&](double altitude) {
    const AmbientValues values = RequireValues(*earth, altitude);
    return values.density * 8314.32 * values.temperature / values.pressure;
  };
  double previous = molecularWeight(86000.0);
  EXPECT_NEAR(previous, 28.95, 0.01);
  for (double altitude = 86500.0; altitude <= 1.0e6; altitude += 500.0) {
    const double weight = molecularWeight(altitude);
    ASSERT_LE(weight, previous + 1e-6) << altitude;
    previous = weight;
  }
  EXPECT_NEAR(molecularWeight(200000.0), 21.30, 0.01);
  EXPECT_NEAR(previous, 3.94, 0.01);
}

TEST(Us1976Test, CeilingLiesAboveTheThermosphereBase) {
  const double ceiling = RequireModel("earth-us1976")->DefaultCeiling();
  EXPECT_GE(ceiling, 120000.0);
  EXPECT_LE(ceiling, 200000.0);
}

// The standard starts at -5 km geopotential; lower altitudes get its values there.
TEST(Us1976Test, BelowTheStandardsLowestAltitudeValuesAreHeld) {
  const auto earth = RequireModel("earth-us1976");
  const AmbientValues lowest = RequireValues(*earth, GeometricAltitude(-5000.0));
  EXPECT_NEAR(lowest.temperature, 320.65, 1e-9);
  for (const double altitude : {-5000.0, -20000.0, -1.0e7}) {
    SCOPED_TRACE(altitude);
    EXPECT_TRUE(ValuesNear(RequireValues(*earth, altitude), lowest, 0.0));
  }
}

}  // namespace
}  // namespace atmosphere_test
