// Venus: the Venus International Reference Atmosphere (VIRA; A. Seiff, J. T. Schofield,
// A. J. Kliore, F. W. Taylor, S. S. Limaye et al., "Models of the structure of the atmosphere of
// Venus from the surface to 100 kilometers altitude", Advances in Space Research 5 (11), 3-58,
// 1985), its table for low latitudes (below 30 degrees) by altitude above the reference radius of
// 6052 km, every 5 km up to 70 km and every 10 km above.
//
// The model interpolates in the table: temperature linearly, pressure and density each with a
// monotone cubic through their logarithms (see MonotoneLogInterpolation.h), so it meets every
// entry and both fall everywhere between the entries.
//
// Densities are the table's up to 60 km and at 70 km, where the near-surface carbon dioxide is
// not quite a perfect gas (65 kg/m^3 at the surface is about 1 % below p M / (R T)). At 65 km and
// from 80 km up they are p M / (R T) with the table's own mean molecular weight, 43.44 kg/kmol
// (96.5 % CO2, 3.5 % N2): at those pressures the perfect-gas law holds well within the table's
// four figures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/atmosphere/ModelFactories.h"
#include "sim/atmosphere/MonotoneLogInterpolation.h"

namespace sim::atmosphere {
namespace {

constexpr double kMetresPerKilometre = 1000.0;
constexpr double kPascalsPerBar = 1.0e5;

constexpr std::size_t kEntryCount = 18;
// km
constexpr std::array<double, kEntryCount> kAltitudesKm{0,  5,  10, 15, 20, 25, 30, 35, 40,
                                                       45, 50, 55, 60, 65, 70, 80, 90, 100};
// K
constexpr std::array<double, kEntryCount> kTemperatures{735.3, 696.8, 658.2, 620.8, 580.7, 537.6,
                                                        496.9, 453.7, 417.6, 385.4, 350.5, 302.3,
                                                        262.8, 243.2, 229.8, 197.1, 169.4, 175.4};
// bar
constexpr std::array<double, kEntryCount> kPressuresBar{
    92.10, 66.65, 47.39,  33.04,  22.52,   14.93,   9.581,    5.917,    3.501,
    1.979, 1.066, 0.5314, 0.2357, 0.09765, 0.03690, 4.760e-3, 3.736e-4, 2.660e-5};
// kg/m^3
constexpr std::array<double, kEntryCount> kDensities{
    64.79, 49.87, 37.72,  27.95,  20.39,  14.57,   10.15,    6.831,    4.404,
    2.693, 1.594, 0.9207, 0.4694, 0.2098, 0.08393, 1.262e-2, 1.152e-3, 7.923e-5};

// The table's top, and the ceiling of the stand-in host's Venus: 2.66 N/m^2 there, a
// 3.5-millionth of the surface pressure. Above it the temperature is held at its 100 km value and
// pressure and density go on falling together at the rate of the table's last interval (a scale
// height of 3.8 km), positive and decreasing.
constexpr double kTop = 100000.0;  // m

// The lowest lowlands and trenches of Venus lie less than 5 km below the reference radius. The
// table's first interval is continued down to there (7.7 K warmer and 5 % denser per km), and
// its values there are held for anything lower.
constexpr double kBottom = -5000.0;  // m

// Linear between the entries, and beyond the first with the first interval's gradient.
double Temperature(double altitudeKm) {
  const auto upper = std::upper_bound(kAltitudesKm.begin() + 1, kAltitudesKm.end() - 1, altitudeKm);
  const auto i = static_cast<std::size_t>(upper - kAltitudesKm.begin() - 1);
  const double fraction = (altitudeKm - kAltitudesKm[i]) / (kAltitudesKm[i + 1] - kAltitudesKm[i]);
  return kTemperatures[i] + fraction * (kTemperatures[i + 1] - kTemperatures[i]);
}

struct Tables {
  MonotoneLogInterpolation pressure;
  MonotoneLogInterpolation density;
};

Tables BuildTables() {
  std::array<double, kEntryCount> altitudes{};
  std::array<double, kEntryCount> pressures{};
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    altitudes[i] = kAltitudesKm[i] * kMetresPerKilometre;
    pressures[i] = kPressuresBar[i] * kPascalsPerBar;
  }
  return {MonotoneLogInterpolation(altitudes, pressures),
          MonotoneLogInterpolation(altitudes, kDensities)};
}

class VenusViraModel final : public Model {
 public:
  std::string_view Name() const override { return "venus-vira"; }
  double DefaultCeiling() const override { return kTop; }

  // Nothing for an altitude that is not a finite number.
  std::optional<AmbientValues> At(double altitude) const override {
    if (!std::isfinite(altitude)) return std::nullopt;
    static const Tables kTables = BuildTables();
    const double h = std::max(altitude, kBottom);
    if (h <= kTop) {
      return AmbientValues{Temperature(h / kMetresPerKilometre), kTables.pressure(h),
                           kTables.density(h)};
    }
    // Held temperature and molecular weight: density keeps its ratio to pressure.
    const double pressure = kTables.pressure(h);
    const double topPressure = kPressuresBar.back() * kPascalsPerBar;
    return AmbientValues{kTemperatures.back(), pressure,
                         kDensities.back() * (pressure / topPressure)};
  }
};

}  // namespace

std::unique_ptr<Model> MakeVenusViraModel() { return std::make_unique<VenusViraModel>(); }

}  // namespace sim::atmosphere
