// The atmosphere models by the names scenario files use for them.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "sim/atmosphere/Atmosphere.h"
#include "sim/atmosphere/ModelFactories.h"

namespace sim::atmosphere {
namespace {

struct ModelEntry {
  std::string_view name;
  std::unique_ptr<Model> (*make)();
};

// Each name must be the one its model gives as Name().
constexpr std::array<ModelEntry, 4> kModels{{
    {"earth-us1976", MakeUs1976Model},
    {"mars", MakeMarsGlennModel},
    {"venus-vira", MakeVenusViraModel},
    {"none", MakeNoAtmosphereModel},
}};

}  // namespace

// Names match exactly, case included.
std::unique_ptr<Model> MakeModel(std::string_view name) {
  for (const ModelEntry& entry : kModels) {
    if (entry.name == name) return entry.make();
  }
  return nullptr;
}

std::vector<std::string_view> ModelNames() {
  std::vector<std::string_view> names;
  names.reserve(kModels.size());
  for (const ModelEntry& entry : kModels) names.push_back(entry.name);
  return names;
}

}  // namespace sim::atmosphere
