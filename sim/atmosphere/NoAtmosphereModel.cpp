// A body without an atmosphere, such as the Moon: there is never anything to report.
#include <memory>
#include <optional>
#include <string_view>

#include "sim/atmosphere/ModelFactories.h"

namespace sim::atmosphere {
namespace {

class NoAtmosphereModel final : public Model {
 public:
  std::string_view Name() const override { return "none"; }
  double DefaultCeiling() const override { return 0.0; }
  std::optional<AmbientValues> At(double) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<Model> MakeNoAtmosphereModel() { return std::make_unique<NoAtmosphereModel>(); }

}  // namespace sim::atmosphere
