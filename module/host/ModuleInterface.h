// What the host calls in a loaded module: the exported entry points, found by name. All are
// extern "C" and plain cdecl.
#pragma once

#include "Win32.h"

// Called once after loading; reads no argument. The released hosts call it from InitLib, inside
// the module's DllMain.
using InitModuleFn = void (*)(HINSTANCE module);
// The time step callbacks: opcTimestep for earlier hosts, opcPostStep (after each step, with the
// time after the step) for the 2016 and 2024 hosts. Simulation time and step in seconds, and the
// modified Julian date.
using TimestepFn = void (*)(double simulationTime, double simulationStep, double mjd);
// Called by the module's own unload notification, with the module instance.
using ExitModuleFn = void (*)(HINSTANCE module);
// Returns the host version the module was built for.
using GetModuleVersionFn = int (*)();
// Returns the module's build date text, "Mmm dd yyyy"; the host logs it.
using ModuleDateFn = char* (*)();

constexpr const char* kInitModuleExport = "InitModule";
constexpr const char* kTimestepExport = "opcTimestep";
constexpr const char* kPostStepExport = "opcPostStep";
constexpr const char* kExitModuleExport = "ExitModule";
constexpr const char* kGetModuleVersionExport = "GetModuleVersion";
constexpr const char* kModuleDateExport = "ModuleDate";
