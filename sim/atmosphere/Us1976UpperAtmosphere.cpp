// U.S. Standard Atmosphere, 1976, above 86 km. The standard defines the kinetic temperature there
// by formula, in geometric altitude; its pressure and density come from integrating the diffusion
// of each gas species, which this model does not repeat. Instead it interpolates in the values the
// standard tabulates: the logarithm of the pressure, and that of the mean molecular weight that
// the tabulated pressure, density and temperature imply (M = rho R* T / p), each with a monotone
// cubic (see MonotoneLogInterpolation.h). Density then follows from the perfect-gas law. So the
// model meets every tabulated value, joins the lower layers exactly at 86 km, and pressure and
// density fall steadily while the molecular weight falls as the standard's does, from 28.95 at
// 86 km to 3.94 at 1000 km.
//
// How far it strays between entries: leaving out one entry at a time, the pressure interpolated
// at the missing entry comes within 2 % of the standard up to 200 km, except beside the bend of
// the temperature profile at 110 and 120 km (8 % and 4 %); with every entry in, the intervals
// are half as wide and the error smaller still.
//
// Above 1000 km, where the standard ends, pressure and molecular weight go on falling
// exponentially at the rates of the table's last interval, and the temperature approaches its
// limit of 1000 K.
#include <array>
#include <cmath>
#include <cstddef>

#include "sim/atmosphere/MonotoneLogInterpolation.h"
#include "sim/atmosphere/Us1976.h"

namespace sim::atmosphere::us1976 {
namespace {

constexpr double kMetresPerKilometre = 1000.0;

// Kinetic temperature in four segments (U.S. Standard Atmosphere, 1976, the temperature-height
// profile above 86 km), altitudes in geometric km.
constexpr double kIsothermalTemperature = 186.8673;     // K, 86 to 91 km
constexpr double kEllipseStart = 91.0;                  // km
constexpr double kEllipseCentreTemperature = 263.1905;  // Tc, K
constexpr double kEllipseTemperatureAxis = -76.3232;    // A, K
constexpr double kEllipseAltitudeAxis = -19.9429;       // a, km
constexpr double kLinearStart = 110.0;                  // km
constexpr double kLinearStartTemperature = 240.0;       // K
constexpr double kLinearGradient = 12.0;                // K/km
constexpr double kExponentialStart = 120.0;             // km
constexpr double kExponentialStartTemperature = 360.0;  // K
constexpr double kExosphericTemperature = 1000.0;       // T-infinity, K
constexpr double kExponentialRate = 0.01875;            // lambda, 1/km
constexpr double kEarthRadiusKm = 6356.766;             // r0

double KineticTemperature(double altitudeKm) {
  if (altitudeKm < kEllipseStart) return kIsothermalTemperature;
  if (altitudeKm < kLinearStart) {
    const double x = (altitudeKm - kEllipseStart) / kEllipseAltitudeAxis;
    return kEllipseCentreTemperature + kEllipseTemperatureAxis * std::sqrt(1.0 - x * x);
  }
  if (altitudeKm < kExponentialStart) {
    return kLinearStartTemperature + kLinearGradient * (altitudeKm - kLinearStart);
  }
  const double xi = (altitudeKm - kExponentialStart) * (kEarthRadiusKm + kExponentialStart) /
                    (kEarthRadiusKm + altitudeKm);
  return kExosphericTemperature -
         (kExosphericTemperature - kExponentialStartTemperature) * std::exp(-kExponentialRate * xi);
}

constexpr double kGasConstant = 8314.32;  // R*, J/(kmol K)

// Pressure and density from the standard's tables by geometric altitude. The 86 km entry is
// taken from the lower layers, so that the two halves join without a step.
constexpr std::size_t kTabulatedCount = 17;
constexpr std::array<double, kTabulatedCount> kTabulatedAltitudesKm{
    90, 95, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 300, 400, 500, 1000};
constexpr std::array<double, kTabulatedCount> kTabulatedPressures{
    // N/m^2
    1.8359e-1, 7.5966e-2, 3.2011e-2, 7.1042e-3, 2.5382e-3, 1.2505e-3,
    7.2028e-4, 4.5422e-4, 3.0395e-4, 2.1210e-4, 1.5271e-4, 1.1266e-4,
    8.4736e-5, 8.7704e-6, 1.4518e-6, 3.0236e-7, 7.5138e-9};
constexpr std::array<double, kTabulatedCount> kTabulatedDensities{
    // kg/m^3
    3.416e-6,  1.393e-6,  5.604e-7,  9.708e-8,  2.222e-8,  8.152e-9,  3.831e-9,  2.076e-9, 1.233e-9,
    7.815e-10, 5.194e-10, 3.581e-10, 2.541e-10, 1.916e-11, 2.803e-12, 5.215e-13, 3.561e-15};

double MolecularWeight(const AmbientValues& values) {
  return values.density * kGasConstant * values.temperature / values.pressure;
}

struct UpperTables {
  MonotoneLogInterpolation pressure;
  MonotoneLogInterpolation molecularWeight;  // kg/kmol
};

UpperTables BuildTables() {
  std::array<double, kTabulatedCount + 1> altitudes{};
  std::array<double, kTabulatedCount + 1> pressures{};
  std::array<double, kTabulatedCount + 1> molecularWeights{};
  const AmbientValues join = LowerAtmosphere(kLayersTop);
  altitudes[0] = kLayersTop;
  pressures[0] = join.pressure;
  molecularWeights[0] = MolecularWeight(join);
  for (std::size_t i = 0; i < kTabulatedCount; ++i) {
    const double altitudeKm = kTabulatedAltitudesKm[i];
    altitudes[i + 1] = altitudeKm * kMetresPerKilometre;
    pressures[i + 1] = kTabulatedPressures[i];
    molecularWeights[i + 1] = MolecularWeight(
        {KineticTemperature(altitudeKm), kTabulatedPressures[i], kTabulatedDensities[i]});
  }
  return {MonotoneLogInterpolation(altitudes, pressures),
          MonotoneLogInterpolation(altitudes, molecularWeights)};
}

}  // namespace

AmbientValues UpperAtmosphere(double geometricAltitude) {
  static const UpperTables kTables = BuildTables();
  const double temperature = KineticTemperature(geometricAltitude / kMetresPerKilometre);
  const double pressure = kTables.pressure(geometricAltitude);
  const double density =
      pressure * kTables.molecularWeight(geometricAltitude) / (kGasConstant * temperature);
  return {temperature, pressure, density};
}

}  // namespace sim::atmosphere::us1976
