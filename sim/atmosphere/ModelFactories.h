// The models that MakeModel hands out, one factory in each model's source file.
#pragma once

#include <memory>

#include "sim/atmosphere/Atmosphere.h"

namespace sim::atmosphere {

std::unique_ptr<Model> MakeUs1976Model();
std::unique_ptr<Model> MakeMarsGlennModel();
std::unique_ptr<Model> MakeVenusViraModel();
std::unique_ptr<Model> MakeNoAtmosphereModel();

}  // namespace sim::atmosphere
