// The module binary and the empty baseline binary, loaded once into the benchmark process as a
// host loads a plug-in, with one display of the module open.
#pragma once

#include "module/host/MfdBase.h"
#include "module/host/ModuleInterface.h"

namespace corvane_bench {

struct LoadedModules {
  TimestepFn timestep = nullptr;       // the module's opcTimestep, which earlier hosts call
  TimestepFn postStep = nullptr;       // its opcPostStep, which the 2016 and 2024 hosts call
  TimestepFn emptyTimestep = nullptr;  // the baseline binary's empty function
  MFD* display = nullptr;              // a 256 x 256 display of the module's mode
};

// Loads both binaries on the first call and calls InitModule; exits the process when either
// cannot be loaded.
const LoadedModules& Modules();

}  // namespace corvane_bench
