// Mars: the engineering model of NASA Glenn Research Center ("Mars Atmosphere Model, Metric
// Units", Beginner's Guide to Aeronautics), a curve fit of temperature and pressure against
// altitude above the Martian datum, in two parts that meet at 7000 m:
//   below 7000 m   T = -31   - 0.000998 h  (deg C)
//   above 7000 m   T = -23.4 - 0.00222  h  (deg C)
//   everywhere     p = 0.699 exp(-0.00009 h)  (kPa)
//   and            rho = p / (0.1921 (T + 273.1))  (kg/m^3)
// The fit's two temperature lines do not meet: at 7000 m they differ by 0.954 K (and the
// density by 0.4 %). This model keeps the published formulas as they are, so it has that step;
// pressure is one formula and continuous. 7000 m itself belongs to the lower part.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/atmosphere/ModelFactories.h"

namespace sim::atmosphere {
namespace {

constexpr double kBreakAltitude = 7000.0;        // m
constexpr double kLowerBaseTemperature = -31.0;  // deg C
constexpr double kLowerGradient = -0.000998;     // deg C per m
constexpr double kUpperBaseTemperature = -23.4;  // deg C
constexpr double kUpperGradient = -0.00222;      // deg C per m
constexpr double kDatumPressure = 0.699;         // kPa
constexpr double kPressureDecay = 0.00009;       // 1/m
constexpr double kDensityFactor = 0.1921;        // the fit's gas constant, kPa m^3/(kg K)
constexpr double kDensityKelvinOffset = 273.1;   // as the published density formula has it
constexpr double kKelvinOffset = 273.15;         // for the temperature reported in K
constexpr double kPascalsPerKilopascal = 1000.0;

// The fit is meant for the lower atmosphere: its upper temperature line would run on to absolute
// zero at 112 km. Up to 50 km it gives temperatures like those measured in the Martian middle
// atmosphere (about 140 K); above 50 km the temperature is held at its 50 km value (138.75 K),
// and pressure and density go on falling with the fit's own scale height of 11.1 km, positive
// and decreasing.
constexpr double kFitTop = 50000.0;  // m

// The deepest basin floors (Hellas) lie about 8 km below the datum; the lower part is used down
// to 10 km below it and its values there are held for anything lower.
constexpr double kFitBottom = -10000.0;  // m

// 100 km: the ceiling of the stand-in host's Mars. The fit's pressure has fallen to 0.086 N/m^2
// there, an eight-thousandth of the datum pressure.
constexpr double kCeiling = 100000.0;

double CelsiusTemperature(double altitude) {
  const double fitAltitude = std::min(altitude, kFitTop);
  if (fitAltitude <= kBreakAltitude) return kLowerBaseTemperature + kLowerGradient * fitAltitude;
  return kUpperBaseTemperature + kUpperGradient * fitAltitude;
}

class MarsGlennModel final : public Model {
 public:
  std::string_view Name() const override { return "mars"; }
  double DefaultCeiling() const override { return kCeiling; }

  // Nothing for an altitude that is not a finite number.
  std::optional<AmbientValues> At(double altitude) const override {
    if (!std::isfinite(altitude)) return std::nullopt;
    const double h = std::max(altitude, kFitBottom);
    const double celsius = CelsiusTemperature(h);
    const double pressureKpa = kDatumPressure * std::exp(-kPressureDecay * h);
    const double density = pressureKpa / (kDensityFactor * (celsius + kDensityKelvinOffset));
    return AmbientValues{celsius + kKelvinOffset, pressureKpa * kPascalsPerKilopascal, density};
  }
};

}  // namespace

std::unique_ptr<Model> MakeMarsGlennModel() { return std::make_unique<MarsGlennModel>(); }

}  // namespace sim::atmosphere
