// The host operations and display bases in the Microsoft C++ ABI, as Orbiter.exe exports them
// (Orbiter-<arch>.def): each does its part through the MinGW-built host (Bridge.h). Built by
// clang-cl, from the same declarations the module is built from.
#include "../../../module/host/MfdBase.h"
#include "Bridge.h"

void InitLib(HINSTANCE module) { corvane_host_InitLib(module); }
int Date2Int(char* date) { return corvane_host_Date2Int(date); }

int oapiRegisterMFDMode(MFDMODESPEC& mode) {
  return corvane_host_RegisterMode(mode.name, mode.key, mode.msgproc);
}
int oapiRegisterMFDMode(MFDMODESPECEX& mode) {
  return corvane_host_RegisterModeEx(mode.name, mode.key, mode.msgproc);
}
bool oapiUnregisterMFDMode(int mode) { return corvane_host_UnregisterMode(mode); }

OBJHANDLE oapiGetFocusObject() { return corvane_host_GetFocusObject(); }
OBJHANDLE oapiGetVesselByName(char* name) { return corvane_host_GetVesselByName(name); }
OBJHANDLE oapiGetObjectByName(char* name) { return corvane_host_GetObjectByName(name); }
int oapiGetObjectType(OBJHANDLE object) { return corvane_host_GetObjectType(object); }
VESSEL* oapiGetVesselInterface(OBJHANDLE object) {
  // The MinGW-built host's VESSEL: a class without virtual functions and with one pointer member,
  // laid out alike in both ABIs; only its methods below differ.
  return static_cast<VESSEL*>(corvane_host_GetVesselInterface(object));
}
void oapiGetObjectName(OBJHANDLE object, char* name, int size) {
  corvane_host_GetObjectName(object, name, size);
}
void oapiOpenInputBox(char* title, InputCallback callback, char* initialText, int width,
                      void* userData) {
  corvane_host_OpenInputBox(title, callback, initialText, width, userData);
}

ReferenceHandle VESSEL::GetSurfaceRef() const { return corvane_host_VesselReference(this, 0); }
ReferenceHandle VESSEL::GetAtmRef() const { return corvane_host_VesselReference(this, 1); }
double VESSEL::GetAltitude() const { return corvane_host_VesselValue(this, 0); }
double VESSEL::GetAtmTemperature() const { return corvane_host_VesselValue(this, 1); }
double VESSEL::GetAtmPressure() const { return corvane_host_VesselValue(this, 2); }
double VESSEL::GetAtmDensity() const { return corvane_host_VesselValue(this, 3); }

// cw, ch and the instrument are written by the host once the handler has returned the object.
MFD::MFD(DWORD width, DWORD height, VESSEL* vessel)
    : W(width), H(height), cw(0), ch(0), pV(vessel), instrument_(nullptr) {}
MFD::~MFD() {}
void MFD::Title(HDC hdc, const char* title) const { corvane_host_Title(instrument_, hdc, title); }
void MFD::InvalidateDisplay() { corvane_host_InvalidateDisplay(instrument_); }

GraphMFD::GraphMFD(DWORD width, DWORD height, VESSEL* vessel)
    : MFD(width, height, vessel),
      ngraph_(0),
      graphs_(static_cast<HostGraphSet*>(corvane_host_NewGraphSet(width, height, vessel))) {}
GraphMFD::~GraphMFD() { corvane_host_DeleteGraphSet(graphs_); }
int GraphMFD::AddGraph() { return corvane_host_AddGraph(graphs_, ngraph_++); }
void GraphMFD::SetAxisTitle(int graph, int axis, char* title) {
  corvane_host_SetAxisTitle(graphs_, graph, axis, title);
}
void GraphMFD::AddPlot(int graph, float* x, float* y, int count, int colour, int* ringStart) {
  corvane_host_AddPlot(graphs_, graph, x, y, count, colour, ringStart);
}
void GraphMFD::SetAutoRange(int graph, int axis, int plot) {
  corvane_host_SetAutoRange(graphs_, graph, axis, plot);
}
void GraphMFD::SetRange(int graph, int axis, float min, float max) {
  corvane_host_SetRange(graphs_, graph, axis, min, max);
}
void GraphMFD::Plot(HDC hdc, int graph, int top, int bottom, const char* title) {
  corvane_host_Plot(graphs_, hdc, graph, top, bottom, title);
}
