// Earth: the U.S. Standard Atmosphere, 1976.
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "sim/atmosphere/ModelFactories.h"
#include "sim/atmosphere/Us1976.h"

namespace sim::atmosphere {
namespace {

// 200 km: the ceiling of the stand-in host's Earth. Air there is still thick enough to be worth
// showing (2.5e-10 kg/m^3, 8.5e-5 N/m^2), and it is reached by a default flight well inside its
// 1000 s. Bodies that want more can set a higher ceiling; the model answers up to 1000 km and
// beyond (see Us1976UpperAtmosphere.cpp).
constexpr double kCeiling = 200000.0;

class Us1976Model final : public Model {
 public:
  std::string_view Name() const override { return "earth-us1976"; }
  double DefaultCeiling() const override { return kCeiling; }

  // Nothing for an altitude that is not a finite number. Below -5 km geopotential (-4996 m
  // geometric) the values there are held, as the standard does not go lower.
  std::optional<AmbientValues> At(double altitude) const override {
    if (!std::isfinite(altitude)) return std::nullopt;
    if (altitude < us1976::kLayersTop) return us1976::LowerAtmosphere(altitude);
    return us1976::UpperAtmosphere(altitude);
  }
};

}  // namespace

std::unique_ptr<Model> MakeUs1976Model() { return std::make_unique<Us1976Model>(); }

}  // namespace sim::atmosphere
