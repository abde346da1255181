#include "ConstantHost.h"

#include <dlfcn.h>

#include "module/host/MfdBase.h"

// What a GraphMFD base keeps here: only how many graphs it has, so AddGraph can number them.
struct HostGraphSet {
  int graphs = 0;
};

namespace {

OrbiterObject__* const kVessel = reinterpret_cast<OrbiterObject__*>(0x1000);
OrbiterObject__* const kBody = reinterpret_cast<OrbiterObject__*>(0x2000);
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
OBJHANDLE VESSEL::GetSurfaceRef() const { return kBody; }
OBJHANDLE VESSEL::GetAtmRef() const { return kBody; }
double VESSEL::GetAltitude() const { return 10000.0; }
double VESSEL::GetAtmTemperature() const { return 223.25; }
double VESSEL::GetAtmPressure() const { return 26436.0; }
double VESSEL::GetAtmDensity() const { return 0.41351; }

void InitLib(HINSTANCE) {}
int Date2Int(const char*) { return 60425; }
int oapiRegisterMFDMode(MFDMODESPEC& mode) {
  handler = mode.msgproc;
  return 1;
}
bool oapiUnregisterMFDMode(int) {
  handler = nullptr;
  return true;
}
OBJHANDLE oapiGetFocusObject() { return kVessel; }
OBJHANDLE oapiGetVesselByName(const char*) { return kVessel; }
OBJHANDLE oapiGetObjectByName(const char*) { return kVessel; }
int oapiGetObjectType(OBJHANDLE) { return OBJTP_VESSEL; }
VESSEL* oapiGetVesselInterface(OBJHANDLE) { return &vessel; }
void oapiGetObjectName(OBJHANDLE object, char* name, int size) {
  const char* text = object == kBody ? "Earth" : "Shuttle";
  int i = 0;
  for (; i + 1 < size && text[i] != '\0'; ++i) name[i] = text[i];
  if (size > 0) name[i] = '\0';
}
void oapiOpenInputBox(const char*, InputCallback, const char*, int, void*) {}

COLORREF SetTextColor(HDC, COLORREF) { return 0; }
BOOL TextOutA(HDC, int, int, const char*, int) { return TRUE; }
FARPROC GetProcAddress(HMODULE module, const char* name) {
  return reinterpret_cast<FARPROC>(dlsym(static_cast<void*>(module), name));
}

MFD::MFD(std::uint32_t width, std::uint32_t height, VESSEL* v)
    : W(width), H(height), pV(v), hostDisplay_(nullptr) {}
MFD::~MFD() = default;
void MFD::Title(HDC, const char*) const {}
void MFD::InvalidateDisplay() {}

GraphMFD::GraphMFD(std::uint32_t width, std::uint32_t height, VESSEL* v)
    : MFD(width, height, v), graphs_(new HostGraphSet) {}
GraphMFD::~GraphMFD() { delete graphs_; }
int GraphMFD::AddGraph() { return graphs_->graphs++; }
void GraphMFD::SetAxisTitle(int, int, const char*) {}
void GraphMFD::AddPlot(int, const float*, const float*, int, int, const int*) {}
void GraphMFD::SetAutoRange(int, int, int) {}
void GraphMFD::Plot(HDC, int, int, int, const char*) {}
