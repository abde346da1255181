// The module's exported entry points, found by the host under these plain names.
#pragma once

#include "../host/OrbiterApi.h"

// Called by the host once after loading: resets the state, allocates the buffers and registers
// the "Corvane" display mode. When the buffers cannot be had, the mode is not registered.
MODULE_EXPORT void InitModule(HINSTANCE module);

// Called by the host on every simulation time step; records a sample when one is due.
// No allocation, and no more than one comparison when no sample is due.
MODULE_EXPORT void opcTimestep(double simulationTime, double simulationStep, double mjd);

// Called by the module's own unload notification: unregisters the mode, then releases the
// buffers. A further call does nothing.
MODULE_EXPORT void ExitModule(HINSTANCE module);

// The host version the module was built for; asked of the host once and kept.
MODULE_EXPORT int GetModuleVersion();
