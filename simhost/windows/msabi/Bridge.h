// The plain C interface between the two halves of the Microsoft-ABI stand-in host. The host's
// operations, display bases and Sketchpad in the Microsoft C++ ABI (HostOperations.cpp,
// DisplayCalls.cpp, Sketchpad.cpp, built by clang-cl) are a thin layer: what they do is done by
// the stand-in host that MinGW builds (world, journal, displays, GDI surfaces, the test cases),
// reached through these functions. Only C types cross; objects are passed as addresses and never
// called in the other half's ABI.
#pragma once

#include "../../../module/host/OrbiterApi.h"

extern "C" {

// Implemented by the MinGW-built host (Bridge.cpp), called by the Microsoft-ABI layer.
void corvane_host_InitLib(HINSTANCE module);
int corvane_host_Date2Int(char* date);
int corvane_host_RegisterMode(char* name, DWORD key, MFDMessageProc handler);  // MFDMODESPEC
int corvane_host_RegisterModeEx(char* name, DWORD key, MFDMessageProc handler);
bool corvane_host_UnregisterMode(int mode);
void* corvane_host_GetFocusObject();
void* corvane_host_GetVesselByName(char* name);
void* corvane_host_GetObjectByName(char* name);
int corvane_host_GetObjectType(void* object);
// The host's VESSEL of `object`; its methods are called through the two below.
void* corvane_host_GetVesselInterface(void* object);
void corvane_host_GetObjectName(void* object, char* name, int size);
void corvane_host_OpenInputBox(char* title, InputCallback callback, char* initialText, int width,
                               void* userData);
// A VESSEL's queries by number: 0 surface reference, 1 atmosphere reference (as handles).
void* corvane_host_VesselReference(const void* vessel, int which);
// 0 altitude, 1 temperature, 2 pressure, 3 density.
double corvane_host_VesselValue(const void* vessel, int which);
void corvane_host_Title(const void* instrument, HDC hdc, const char* title);
void corvane_host_InvalidateDisplay(void* instrument);
void* corvane_host_NewGraphSet(DWORD width, DWORD height, void* vessel);
void corvane_host_DeleteGraphSet(void* graphs);
int corvane_host_AddGraph(void* graphs, int count);
void corvane_host_SetAxisTitle(void* graphs, int graph, int axis, const char* title);
void corvane_host_AddPlot(void* graphs, int graph, const float* x, const float* y, int count,
                          int colour, const int* ringStart);
void corvane_host_SetAutoRange(void* graphs, int graph, int axis, int plot);
void corvane_host_SetRange(void* graphs, int graph, int axis, float min, float max);
void corvane_host_Plot(void* graphs, HDC hdc, int graph, int top, int bottom, const char* title);
// The host's Sketchpad of the paint in progress (`sketchpad`, as the layer got it with the paint):
// the function of the 2024 Sketchpad's `slot2024` with its arguments widened, in order; a slot
// past the 2016 table; the calls so far where the host would crash; MFD2::Title through it.
INT_PTR corvane_host_SketchpadCall(void* sketchpad, int slot2024, const INT_PTR* args);
void corvane_host_SketchpadPastTheEnd(void* sketchpad, int slot);
int corvane_host_SketchpadCrashes(const void* sketchpad);
void corvane_host_SketchpadTitle(void* sketchpad, DWORD cw, const char* title);
// The host's own fonts, pens and brushes for a Sketchpad (oapiCreateFont ... oapiReleaseBrush),
// made and given back by the host's Sketchpad code; `style` is a FontStyle.
void* corvane_host_CreateFont(int height, bool proportional, const char* face, int style,
                              int orientation);
void* corvane_host_CreatePen(int style, int width, DWORD colour);
void* corvane_host_CreateBrush(DWORD colour);
void corvane_host_ReleaseFont(void* font);
void corvane_host_ReleasePen(void* pen);
void corvane_host_ReleaseBrush(void* brush);
// MFD2's default pens, fonts (for a display `displayHeight` high) and colours.
void* corvane_host_DefaultPen(DWORD colour, DWORD intensity, DWORD style);
void* corvane_host_DefaultFont(DWORD index, DWORD displayHeight);
DWORD corvane_host_DefaultColour(DWORD colour, DWORD intensity);

// Implemented by the Microsoft-ABI layer (DisplayCalls.cpp): a display object's virtual
// operations called by slot, and the host's own steps on a new object, in the module's ABI.
void corvane_msabi_Paint(void* object, HDC hdc);
bool corvane_msabi_ConsumeKeyBuffered(void* object, DWORD key);
bool corvane_msabi_ConsumeKeyImmediate(void* object, char* keyStates);
bool corvane_msabi_ConsumeButton(void* object, int bt, int event);
char* corvane_msabi_ButtonLabel(void* object, int bt);
int corvane_msabi_ButtonMenu(void* object, const MFDBUTTONMENU** menu);
void corvane_msabi_WriteStatus(const void* object, FILEHANDLE file);
void corvane_msabi_ReadStatus(void* object, FILEHANDLE file);
void corvane_msabi_StoreStatus(void* object);
void corvane_msabi_RecallStatus(void* object);
void corvane_msabi_Delete(void* object);
void corvane_msabi_WriteHostMembers(void* object, DWORD cw, DWORD ch, void* instrument);
bool corvane_msabi_IsMfd2(void* object);
// Slot 11 of an MFD2, Update(Sketchpad*), with a Sketchpad of `release` (2016 or 2024) whose
// slots do what the host's `sketchpad` does (corvane_host_SketchpadCall).
bool corvane_msabi_PaintSketchpad(void* object, void* sketchpad, int release);
// What the object's MFD base holds now, for the tests: W, H, cw, ch, pV and the instrument.
struct CorvaneMfdMembers {
  DWORD w, h, cw, ch;
  void* vessel;
  void* instrument;
};
void corvane_msabi_Members(const void* object, CorvaneMfdMembers* members);

// The host's exports that the stand-in does not model (each a stub, made from the host's export
// list): how many there are, each one's name as the list has it, and its calls since the reset.
int corvane_msabi_UnmodelledCount();
const char* corvane_msabi_UnmodelledName(int index);
unsigned long corvane_msabi_UnmodelledCalls(int index);
void corvane_msabi_ResetUnmodelledCalls();

}  // extern "C"
