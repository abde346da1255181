/*
 * Answers the host API with fixed values, so calls into it cost next to nothing. Registering a
 * display mode stores its message procedure in `handler`, which the benchmark side fetches to open
 * a display; unregistering clears it. Lookups by name or handle all lead to the same vessel, and
 * the drawing and plotting calls do nothing.
 */
#include "ConstantHost.h"

#include <dlfcn.h>

#include "module/host/MfdBase.h"

// What a GraphMFD base keeps here: only how many graphs it has, so AddGraph can number them.
struct HostGraphSet {
  int graphs = 0;
};

namespace {

// Made-up handle values: they are compared and passed on here, never dereferenced. The two differ
// so that oapiGetObjectName can tell the body from the vessel.
const OBJHANDLE kVessel = reinterpret_cast<OBJHANDLE>(0x1000);
const OBJHANDLE kBody = reinterpret_cast<OBJHANDLE>(0x2000);
// Must stay below kVessel, since objects in one file are initialised in order of declaration.
VESSEL vessel(kVessel);
MFDMessageProc handler = nullptr;

}  // namespace

namespace constant_host {
OBJHANDLE Vessel() { return kVessel; }
VESSEL* VesselInterface() { return &vessel; }
MFDMessageProc RegisteredHandler() { return handler; }
}  // namespace constant_host

VESSEL::VESSEL(OBJHANDLE object) : object_(object) {}
OBJHANDLE VESSEL::GetHandle() const { return object_; }
ReferenceHandle VESSEL::GetSurfaceRef() const { return kBody; }
ReferenceHandle VESSEL::GetAtmRef() const { return kBody; }
double VESSEL::GetAltitude() const { return 10000.0; }
double VESSEL::GetAtmTemperature() const { return 223.25; }
double VESSEL::GetAtmPressure() const { return 26436.0; }
double VESSEL::GetAtmDensity() const { return 0.41351; }

void InitLib(HINSTANCE) {}
int Date2Int(char*) { return 60425; }
// Keeps only the latest procedure: a second registration replaces the first.
int oapiRegisterMFDMode(MFDMODESPECEX& mode) {
  handler = mode.msgproc;
  return 1;
}
int oapiRegisterMFDMode(MFDMODESPEC& mode) {
  handler = mode.msgproc;
  return 1;
}
bool oapiUnregisterMFDMode(int) {
  handler = nullptr;
  return true;
}
OBJHANDLE oapiGetFocusObject() { return kVessel; }
OBJHANDLE oapiGetVesselByName(char*) { return kVessel; }
OBJHANDLE oapiGetObjectByName(char*) { return kVessel; }
int oapiGetObjectType(OBJHANDLE) { return OBJTP_VESSEL; }
VESSEL* oapiGetVesselInterface(OBJHANDLE) { return &vessel; }
void oapiGetObjectName(OBJHANDLE object, char* name, int size) {
  const char* text = object == kBody ? "Earth" : "Shuttle";
  int i = 0;
  // Leaves room for the terminator: with size 4, "Earth" becomes "Ear". A size of 1 gives an empty
  // string, and 0 or less writes nothing.
  for (; i + 1 < size && text[i] != '\0'; ++i) name[i] = text[i];
  if (size > 0) name[i] = '\0';
}
void oapiOpenInputBox(char*, InputCallback, char*, int, void*) {}

COLORREF SetTextColor(HDC, COLORREF) { return 0; }
BOOL TextOutA(HDC, int, int, const char*, int) { return TRUE; }
// Works because the module handle here is the one dlopen returned, which InitModule was given as
// its HINSTANCE. An unknown name gives null.
FARPROC GetProcAddress(HMODULE module, const char* name) {
  return reinterpret_cast<FARPROC>(dlsym(static_cast<void*>(module), name));
}

MFD::MFD(DWORD width, DWORD height, VESSEL* v)
    : W(width), H(height), cw(0), ch(0), pV(v), instrument_(nullptr) {}
MFD::~MFD() = default;
void MFD::Title(HDC, const char*) const {}
void MFD::InvalidateDisplay() {}

GraphMFD::GraphMFD(DWORD width, DWORD height, VESSEL* v)
    : MFD(width, height, v), ngraph_(0), graphs_(new HostGraphSet) {}
GraphMFD::~GraphMFD() { delete graphs_; }
// Returns the number before raising it, so the first graph is 0 and the next 1.
int GraphMFD::AddGraph() { return ngraph_++; }
void GraphMFD::SetAxisTitle(int, int, char*) {}
void GraphMFD::AddPlot(int, float*, float*, int, int, int*) {}
void GraphMFD::SetAutoRange(int, int, int) {}
void GraphMFD::SetRange(int, int, float, float) {}
void GraphMFD::Plot(HDC, int, int, int, const char*) {}
