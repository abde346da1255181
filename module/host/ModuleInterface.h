// What the host calls in a loaded module: the four exported entry points, found by name.
#pragma once

#include "Win32.h"

// Called once after loading; reads no argument.
using InitModuleFn = void (*)(HINSTANCE module);
// Called once per simulation time step with the simulation time in seconds.
using TimestepFn = void (*)(double simulationTime, double simulationStep, double mjd);
// Called by the module's own unload notification, with the module instance.
using ExitModuleFn = void (*)(HINSTANCE module);
// Returns the host version the module was built for.
using GetModuleVersionFn = int (*)();

constexpr const char* kInitModuleExport = "InitModule";
constexpr const char* kTimestepExport = "opcTimestep";
constexpr const char* kExitModuleExport = "ExitModule";
constexpr const char* kGetModuleVersionExport = "GetModuleVersion";
