// The MinGW-built half of the Microsoft-ABI stand-in host: the Microsoft-ABI layer's operations
// done by the stand-in host's own (the same that the other tiers' modules call directly), and the
// display calls that make the host call display objects through that layer.
#include "Bridge.h"

#include "../../BaseOperations.h"
#include "../../Host.h"
#include "../../Sketchpad.h"
#include "../../SketchpadHost.h"
#include "MicrosoftAbiHost.h"

extern "C" {

void corvane_host_InitLib(HINSTANCE module) { InitLib(module); }
int corvane_host_Date2Int(char* date) { return Date2Int(date); }
// The type of the specification picks the oapiRegisterMFDMode overload. It is built on the stack
// and is gone once this returns.
int corvane_host_RegisterMode(char* name, DWORD key, MFDMessageProc handler) {
  MFDMODESPEC mode{name, key, handler};
  return oapiRegisterMFDMode(mode);
}
int corvane_host_RegisterModeEx(char* name, DWORD key, MFDMessageProc handler) {
  // The third member is null because only the name, key and handler cross the interface.
  MFDMODESPECEX mode{name, key, nullptr, handler};
  return oapiRegisterMFDMode(mode);
}
bool corvane_host_UnregisterMode(int mode) { return oapiUnregisterMFDMode(mode); }
void* corvane_host_GetFocusObject() { return oapiGetFocusObject(); }
void* corvane_host_GetVesselByName(char* name) { return oapiGetVesselByName(name); }
void* corvane_host_GetObjectByName(char* name) { return oapiGetObjectByName(name); }
int corvane_host_GetObjectType(void* object) { return oapiGetObjectType(object); }
// The address handed out here comes back as `vessel` in the two query functions below, which cast
// it to VESSEL again.
void* corvane_host_GetVesselInterface(void* object) { return oapiGetVesselInterface(object); }
void corvane_host_GetObjectName(void* object, char* name, int size) {
  oapiGetObjectName(object, name, size);
}
void corvane_host_OpenInputBox(char* title, InputCallback callback, char* initialText, int width,
                               void* userData) {
  oapiOpenInputBox(title, callback, initialText, width, userData);
}

void* corvane_host_VesselReference(const void* vessel, int which) {
  const auto* v = static_cast<const VESSEL*>(vessel);
  return which == 0 ? v->GetSurfaceRef() : v->GetAtmRef();
}

// The numbers must agree with the VESSEL methods in HostOperations.cpp. The default takes 3 and
// every number without a case, so a new query needs its own case or it would return the density.
double corvane_host_VesselValue(const void* vessel, int which) {
  const auto* v = static_cast<const VESSEL*>(vessel);
  switch (which) {
    case 0:
      return v->GetAltitude();
    case 1:
      return v->GetAtmTemperature();
    case 2:
      return v->GetAtmPressure();
    default:
      return v->GetAtmDensity();
  }
}

// `instrument` is the HostDisplay that WriteHostMembers stored in the object. The MFD constructor
// leaves it null until then, so a title drawn from a display's constructor arrives here with null.
void corvane_host_Title(const void* instrument, HDC hdc, const char* title) {
  simhost::bases::Title(static_cast<const HostDisplay*>(instrument), hdc, title);
}
void corvane_host_InvalidateDisplay(void* instrument) {
  simhost::bases::InvalidateDisplay(static_cast<HostDisplay*>(instrument));
}
// The GraphMFD constructor makes the set and its destructor gives it back through DeleteGraphSet,
// so each set belongs to one display object.
void* corvane_host_NewGraphSet(DWORD width, DWORD height, void* vessel) {
  return simhost::bases::NewGraphSet(width, height, static_cast<VESSEL*>(vessel));
}
void corvane_host_DeleteGraphSet(void* graphs) {
  simhost::bases::DeleteGraphSet(static_cast<HostGraphSet*>(graphs));
}
// `count` is the number of graphs before this one: GraphMFD passes 0 for its first graph, 1 for
// its second.
int corvane_host_AddGraph(void* graphs, int count) {
  return simhost::bases::AddGraph(static_cast<HostGraphSet*>(graphs), count);
}
void corvane_host_SetAxisTitle(void* graphs, int graph, int axis, const char* title) {
  simhost::bases::SetAxisTitle(static_cast<HostGraphSet*>(graphs), graph, axis, title);
}
void corvane_host_AddPlot(void* graphs, int graph, const float* x, const float* y, int count,
                          int colour, const int* ringStart) {
  simhost::bases::AddPlot(static_cast<HostGraphSet*>(graphs), graph, x, y, count, colour,
                          ringStart);
}
void corvane_host_SetAutoRange(void* graphs, int graph, int axis, int plot) {
  simhost::bases::SetAutoRange(static_cast<HostGraphSet*>(graphs), graph, axis, plot);
}
void corvane_host_SetRange(void* graphs, int graph, int axis, float min, float max) {
  simhost::bases::SetRange(static_cast<HostGraphSet*>(graphs), graph, axis, min, max);
}
void corvane_host_Plot(void* graphs, HDC hdc, int graph, int top, int bottom, const char* title) {
  simhost::bases::Plot(static_cast<HostGraphSet*>(graphs), hdc, graph, top, bottom, title);
}

INT_PTR corvane_host_SketchpadCall(void* sketchpad, int slot2024, const INT_PTR* args) {
  return simhost::CallSketchpad(sketchpad, slot2024, args);
}
void corvane_host_SketchpadPastTheEnd(void* sketchpad, int slot) {
  simhost::CallPastTheSketchpad(sketchpad, slot);
}
int corvane_host_SketchpadCrashes(const void* sketchpad) {
  return simhost::SketchpadCrashes(sketchpad);
}
void corvane_host_SketchpadTitle(void* sketchpad, DWORD cw, const char* title) {
  simhost::SketchpadTitle(sketchpad, cw, title);
}
// The style crosses as an int, since only C types pass, and becomes a FontStyle again here.
void* corvane_host_CreateFont(int height, bool proportional, const char* face, int style,
                              int orientation) {
  return oapiCreateFont(height, proportional, face, static_cast<FontStyle>(style), orientation);
}
void* corvane_host_CreatePen(int style, int width, DWORD colour) {
  return oapiCreatePen(style, width, colour);
}
void* corvane_host_CreateBrush(DWORD colour) { return oapiCreateBrush(colour); }
// A cast back from void* holds only for an address of that same type, so each release function
// must get its own kind of object.
void corvane_host_ReleaseFont(void* font) { oapiReleaseFont(static_cast<oapi::Font*>(font)); }
void corvane_host_ReleasePen(void* pen) { oapiReleasePen(static_cast<oapi::Pen*>(pen)); }
void corvane_host_ReleaseBrush(void* brush) { oapiReleaseBrush(static_cast<oapi::Brush*>(brush)); }
// The const is cast off only because the interface returns a plain void*; callers must treat the
// default pens, and the fonts below, as read-only.
void* corvane_host_DefaultPen(DWORD colour, DWORD intensity, DWORD style) {
  return const_cast<simhost::SketchPen*>(simhost::DefaultPen(colour, intensity, style));
}
void* corvane_host_DefaultFont(DWORD index, DWORD displayHeight) {
  return const_cast<simhost::SketchFont*>(simhost::DefaultFont(index, displayHeight));
}
DWORD corvane_host_DefaultColour(DWORD colour, DWORD intensity) {
  return simhost::DefaultColour(colour, intensity);
}

}  // extern "C"

namespace simhost {

namespace {

// The entries are matched by position, so their order must follow the members of DisplayCalls.
// StoreStatus, RecallStatus and Delete share one signature: swapping them would still compile and
// call the wrong operation.
const DisplayCalls kMicrosoftAbiCalls{
    corvane_msabi_Paint,
    corvane_msabi_ConsumeKeyBuffered,
    corvane_msabi_ConsumeKeyImmediate,
    corvane_msabi_ConsumeButton,
    corvane_msabi_ButtonLabel,
    corvane_msabi_ButtonMenu,
    corvane_msabi_WriteStatus,
    corvane_msabi_ReadStatus,
    corvane_msabi_StoreStatus,
    corvane_msabi_RecallStatus,
    corvane_msabi_Delete,
    [](void* object, DWORD cw, DWORD ch, HostDisplay* instrument) {
      // The C function takes the instrument as void*, so its pointer type does not fit the entry;
      // a lambda without captures converts to one that does.
      corvane_msabi_WriteHostMembers(object, cw, ch, instrument);
    },
    corvane_msabi_IsMfd2,
    [](void* object, const SketchpadTarget& target) {
      // The Sketchpad lives on the stack for this one paint. The address the module receives is
      // dead once the call returns, so neither side may keep it.
      HostSketchpad sketchpad(target.release, target.canvas, target.cw, target.ch, target.dc);
      return corvane_msabi_PaintSketchpad(object, sketchpad.ForModule(),
                                          target.release == SketchpadRelease::R2016 ? 2016 : 2024);
    },
};

}  // namespace

// Must run before the host calls a display object built in the Microsoft ABI. The MinGW ABI gives
// a virtual destructor two vtable slots and Microsoft's gives it one, so direct calls could land
// on the wrong function.
void BehaveAsMicrosoftAbiHost(Host& host) {
  host.displays.SetCalls(kMicrosoftAbiCalls);
  host.startsModuleInInitLib = true;
}

// The object is read by the other half, which is compiled with the object's own layout.
// `display.object` must not be null, as it is dereferenced there.
MfdMembers MembersOf(const HostDisplay& display) {
  CorvaneMfdMembers m{};
  corvane_msabi_Members(display.object, &m);
  return {m.w, m.h, m.cw, m.ch, m.vessel, m.instrument};
}

// Lists just the stubs that were called, in index order: counts of 0, 3, 0 and 1 give two entries,
// with 3 and 1. The list is empty when none was called.
std::vector<UnmodelledCall> UnmodelledCalls() {
  std::vector<UnmodelledCall> called;
  const int count = corvane_msabi_UnmodelledCount();
  for (int i = 0; i < count; ++i) {
    if (const unsigned long calls = corvane_msabi_UnmodelledCalls(i); calls != 0) {
      called.push_back({corvane_msabi_UnmodelledName(i), calls});
    }
  }
  return called;
}

// Counts add up until this is called, so a test that wants only its own calls resets them first.
void ResetUnmodelledCalls() { corvane_msabi_ResetUnmodelledCalls(); }

}  // namespace simhost
