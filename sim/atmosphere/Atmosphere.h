// Atmosphere models of the simulated bodies: the ambient values a vessel's interface reports at a
// given altitude. Units as the host gives them: m, K, N/m^2, kg/m^3.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sim::atmosphere {

struct AmbientValues {
  double temperature = 0.0;  // K
  double pressure = 0.0;     // N/m^2
  double density = 0.0;      // kg/m^3
};

class Model {
 public:
  virtual ~Model() = default;
  // The name a scenario file uses for the model: "earth-us1976", "mars", "venus-vira", "none".
  virtual std::string_view Name() const = 0;
  // The altitude (m above the surface) from which on there is no atmosphere, unless a body says
  // otherwise.
  virtual double DefaultCeiling() const = 0;
  // The ambient values at geometric `altitude` m above the surface; nothing when the model has no
  // atmosphere there. Callers apply the body's ceiling themselves.
  virtual std::optional<AmbientValues> At(double altitude) const = 0;
};

// The model of that name, or null when there is none.
std::unique_ptr<Model> MakeModel(std::string_view name);
// The names MakeModel knows, for error messages and help texts.
std::vector<std::string_view> ModelNames();

}  // namespace sim::atmosphere
