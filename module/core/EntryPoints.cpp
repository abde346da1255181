#include "EntryPoints.h"

#include "DllEntry.h"
#include "ModuleState.h"

// The build date the host logs, "Mmm dd yyyy" as __DATE__ writes it, is the date of the sources,
// set by the build (cmake/ModuleDate.cmake): __DATE__ itself would make every day's build a
// different binary.
#ifndef CORVANE_MODULE_DATE
#error "CORVANE_MODULE_DATE (\"Mmm dd yyyy\") is set by the build, see cmake/ModuleDate.cmake"
#endif

namespace {

// Texts handed to the host, which only reads them; its interface types them char*, so they are
// arrays of their own rather than literals.
char modeName[] = "Corvane";
char apiDate[] = "Apr 25 2006";  // the interface version the module is written for
char buildDate[] = CORVANE_MODULE_DATE;

using ExitHook = void (*)(HINSTANCE);

ExitHook exitHook;  // found at process attach; null when the module exports none
int moduleVersion;  // 0 until the host has given a version

}  // namespace

void InitModule(HINSTANCE) {
  if (!ResetState()) return;  // no buffers: register nothing that would use them
  MFDMODESPEC mode{modeName, OAPI_KEY_M, ModeMessageProc};
  moduleState.modeId = oapiRegisterMFDMode(mode);
}

void ExitModule(HINSTANCE) {
  // The mode is registered exactly while the buffers are held, so this also makes a second
  // call, or a call after a failed start, do nothing.
  if (!BuffersHeld()) return;
  oapiUnregisterMFDMode(moduleState.modeId);
  ReleaseState();
}

int GetModuleVersion() {
  if (moduleVersion == 0) moduleVersion = Date2Int(apiDate);
  return moduleVersion;
}

char* ModuleDate() { return buildDate; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: {
      InitLib(instance);
      FARPROC hook = GetProcAddress(instance, "ExitModule");
      if (hook == nullptr) hook = GetProcAddress(instance, "opcDLLExit");
      exitHook = reinterpret_cast<ExitHook>(reinterpret_cast<void*>(hook));
      break;
    }
    case DLL_PROCESS_DETACH:
      if (exitHook != nullptr) exitHook(instance);
      break;
    default:
      break;
  }
  return TRUE;
}
