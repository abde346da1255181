// The two halves of the U.S. Standard Atmosphere, 1976, as the Earth model joins them at 86 km.
#pragma once

#include "sim/atmosphere/Atmosphere.h"

namespace sim::atmosphere::us1976 {

// Geometric altitude (m) where the seven geopotential layers end (84852 m geopotential) and the
// standard's upper atmosphere begins.
inline constexpr double kLayersTop = 86000.0;

// The seven layers, exactly as the standard defines them, for geometric altitudes up to 86 km.
// The standard starts at -5 km geopotential; the first layer is used down to there and its values
// there are held for anything lower.
AmbientValues LowerAtmosphere(double geometricAltitude);

// From 86 km up: the standard's kinetic temperature, and pressure and density interpolated in its
// tabulated values (see Us1976UpperAtmosphere.cpp). Continuous with LowerAtmosphere at 86 km.
AmbientValues UpperAtmosphere(double geometricAltitude);

}  // namespace sim::atmosphere::us1976
