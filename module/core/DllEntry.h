// The DLL entry function. On Windows the loader calls it; elsewhere the module's load hooks do.
// Process attach hands the instance to the host and finds the exit hook; process detach calls
// the hook. Always reports success.
#pragma once

#include "../host/Win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
