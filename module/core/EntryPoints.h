// The module's exported entry points, found by the host under these plain names.
#pragma once

#include "../host/OrbiterApi.h"

// Called by the host once after loading: resets the state, allocates the buffers and registers
// the "Corvane" display mode. When the buffers cannot be had, the mode is not registered.
MODULE_EXPORT void InitModule(HINSTANCE module);

// Called by earlier hosts on every simulation time step; records a sample when one is due. No
// allocation, and no more than one comparison when no sample is due. Once the host has called
// opcPostStep it records nothing: such a host reports each step there.
MODULE_EXPORT void opcTimestep(double simulationTime, double simulationStep, double mjd);

// Called by the 2016 and 2024 hosts after every simulation time step, with the time after the
// step: the moment earlier hosts called opcTimestep at. Records exactly as opcTimestep does.
MODULE_EXPORT void opcPostStep(double simulationTime, double simulationStep, double mjd);

// Called by the module's own unload notification: unregisters the mode, then releases the
// buffers. A further call does nothing.
MODULE_EXPORT void ExitModule(HINSTANCE module);

// The host version the module was built for; asked of the host once and kept.
MODULE_EXPORT int GetModuleVersion();

// The module's build date, "Mmm dd yyyy"; the host logs it. The host only reads the text.
MODULE_EXPORT char* ModuleDate();

// The display mode's message handler, defined with the display (DisplayObject.cpp): on message 1
// (display opened), a new display, from storage kept from load for up to 32 displays open at once
// (the host writes into the result without looking, so it must not be 0; only a 33rd display with
// the heap exhausted gets 0); 0 for every other message, message 4 included, so that the host goes
// on to send message 1.
OAPI_MSGTYPE ModeMessageProc(UINT msg, UINT displayId, WPARAM wparam, LPARAM lparam);
