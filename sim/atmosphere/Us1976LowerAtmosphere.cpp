// U.S. Standard Atmosphere, 1976, below 86 km: seven layers in geopotential altitude, each with a
// constant gradient of molecular-scale temperature, in hydrostatic equilibrium as a perfect gas of
// constant molecular weight.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "sim/atmosphere/Us1976.h"

namespace sim::atmosphere::us1976 {
namespace {

// The standard's constants.
constexpr double kEarthRadius = 6356766.0;       // r0, m: the radius for geopotential altitude
constexpr double kStandardGravity = 9.80665;     // g0, m^2/(s^2 m'), per geopotential metre
constexpr double kGasConstant = 8314.32;         // R*, J/(kmol K)
constexpr double kSeaLevelMolarMass = 28.9644;   // M0, kg/kmol
constexpr double kSeaLevelPressure = 101325.0;   // P0, N/m^2
constexpr double kSeaLevelTemperature = 288.15;  // T0, K
// g0 M0 / R*, K per geopotential metre: the factor of every pressure formula below.
constexpr double kHydrostaticFactor = kStandardGravity * kSeaLevelMolarMass / kGasConstant;

// The lowest altitude the standard covers: -5 km geopotential, as a geometric altitude (m).
constexpr double kLowestGeopotential = -5000.0;
constexpr double kLowestGeometricAltitude =
    kEarthRadius * kLowestGeopotential / (kEarthRadius - kLowestGeopotential);

// Layer bases in geopotential metres and the gradients of molecular-scale temperature in K per
// geopotential metre above them (U.S. Standard Atmosphere, 1976, Table 4). 84852 m' closes the
// last layer.
struct LayerDefinition {
  double baseAltitude;
  double temperatureGradient;
};
constexpr std::array<LayerDefinition, 7> kLayerDefinitions{{
    {0.0, -0.0065},
    {11000.0, 0.0},
    {20000.0, 0.0010},
    {32000.0, 0.0028},
    {47000.0, 0.0},
    {51000.0, -0.0028},
    {71000.0, -0.0020},
}};

struct Layer {
  double baseAltitude;         // m'
  double temperatureGradient;  // K/m'
  double baseTemperature;      // molecular-scale, K
  double basePressure;         // N/m^2
};

double GradientLayerPressure(double basePressure, double baseTemperature, double gradient,
                             double temperature) {
  return basePressure * std::pow(baseTemperature / temperature, kHydrostaticFactor / gradient);
}

double IsothermalLayerPressure(double basePressure, double temperature, double heightAboveBase) {
  return basePressure * std::exp(-kHydrostaticFactor * heightAboveBase / temperature);
}

double PressureInLayer(const Layer& layer, double geopotentialAltitude, double temperature) {
  if (layer.temperatureGradient == 0.0) {
    return IsothermalLayerPressure(layer.basePressure, temperature,
                                   geopotentialAltitude - layer.baseAltitude);
  }
  return GradientLayerPressure(layer.basePressure, layer.baseTemperature, layer.temperatureGradient,
                               temperature);
}

// The base temperatures and pressures follow from the sea-level values layer by layer, which is
// how the standard itself derives them; this keeps every layer join continuous to rounding.
std::array<Layer, 7> BuildLayers() {
  std::array<Layer, 7> layers{};
  double temperature = kSeaLevelTemperature;
  double pressure = kSeaLevelPressure;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const LayerDefinition& definition = kLayerDefinitions[i];
    layers[i] = {definition.baseAltitude, definition.temperatureGradient, temperature, pressure};
    if (i + 1 < layers.size()) {
      const double top = kLayerDefinitions[i + 1].baseAltitude;
      temperature = layers[i].baseTemperature +
                    definition.temperatureGradient * (top - definition.baseAltitude);
      pressure = PressureInLayer(layers[i], top, temperature);
    }
  }
  return layers;
}

const Layer& LayerAt(double geopotentialAltitude) {
  static const std::array<Layer, 7> kLayers = BuildLayers();
  const auto above = std::upper_bound(
      kLayers.begin() + 1, kLayers.end(), geopotentialAltitude,
      [](double altitude, const Layer& layer) { return altitude < layer.baseAltitude; });
  return *(above - 1);
}

double GeopotentialAltitude(double geometricAltitude) {
  return kEarthRadius * geometricAltitude / (kEarthRadius + geometricAltitude);
}

// M/M0 from 80 km to 86 km geometric, every 0.5 km (U.S. Standard Atmosphere, 1976, Table 8),
// interpolated linearly between the entries as the standard allows; 1 below 80 km. It turns the
// molecular-scale temperature into the kinetic temperature that a thermometer would read.
constexpr double kMolecularWeightRatioStart = 80000.0;  // m, geometric
constexpr double kMolecularWeightRatioStep = 500.0;     // m
constexpr std::array<double, 13> kMolecularWeightRatio{
    1.000000, 0.999996, 0.999988, 0.999969, 0.999938, 0.999904, 0.999864,
    0.999822, 0.999778, 0.999731, 0.999681, 0.999627, 0.999579};

double MolecularWeightRatio(double geometricAltitude) {
  const double position =
      (geometricAltitude - kMolecularWeightRatioStart) / kMolecularWeightRatioStep;
  if (position <= 0.0) return kMolecularWeightRatio.front();
  const double last = static_cast<double>(kMolecularWeightRatio.size() - 1);
  if (position >= last) return kMolecularWeightRatio.back();
  const auto index = static_cast<std::size_t>(position);
  const double fraction = position - static_cast<double>(index);
  return kMolecularWeightRatio[index] +
         fraction * (kMolecularWeightRatio[index + 1] - kMolecularWeightRatio[index]);
}

}  // namespace

AmbientValues LowerAtmosphere(double geometricAltitude) {
  const double geopotential =
      GeopotentialAltitude(std::max(geometricAltitude, kLowestGeometricAltitude));
  const Layer& layer = LayerAt(geopotential);
  const double molecularTemperature =
      layer.baseTemperature + layer.temperatureGradient * (geopotential - layer.baseAltitude);
  const double pressure = PressureInLayer(layer, geopotential, molecularTemperature);
  // Density from the perfect-gas law with M0 and the molecular-scale temperature, which already
  // carries the change of molecular weight between 80 and 86 km.
  const double density = pressure * kSeaLevelMolarMass / (kGasConstant * molecularTemperature);
  const double kineticTemperature = molecularTemperature * MolecularWeightRatio(geometricAltitude);
  return {kineticTemperature, pressure, density};
}

}  // namespace sim::atmosphere::us1976
