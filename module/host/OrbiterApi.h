// The host operations the module calls, with the host's own types, parameter lists and
// const-ness: in the Microsoft C++ ABI these are part of every decorated name, so a `const char*`
// where the host has `char*`, or a `uint32_t` where it has `DWORD` (`unsigned long`), names an
// operation the host does not export. The host calls the module one call at a time on its own
// thread; nothing here may be called from anywhere else. Handles are opaque and null means none;
// texts are 8-bit and NUL-terminated, and the host only reads the texts it is given.
#pragma once

#include "HostApi.h"
#include "Win32.h"

// A simulation object (vessel or celestial body); null means none.
using OBJHANDLE = void*;
// A scenario file being written or read; the module saves nothing in it.
using FILEHANDLE = void*;

#if defined(_MSC_VER)
// The host's VESSEL::GetSurfaceRef and GetAtmRef return `const OBJHANDLE`; the Microsoft ABI
// keeps that top-level const in the name. Other compilers ignore it (and warn), so only this ABI
// spells it out.
using ReferenceHandle = const OBJHANDLE;
#else
using ReferenceHandle = OBJHANDLE;
#endif

constexpr int OBJTP_VESSEL = 10;  // oapiGetObjectType's answer for a vessel

// Key codes: the PC keyboard's set-1 scan codes.
constexpr DWORD OAPI_KEY_R = 0x13;  // 19
constexpr DWORD OAPI_KEY_T = 0x14;  // 20
constexpr DWORD OAPI_KEY_P = 0x19;  // 25
constexpr DWORD OAPI_KEY_L = 0x26;  // 38
constexpr DWORD OAPI_KEY_M = 0x32;  // 50

// Result of a display-mode message handler: pointer-sized (LRESULT), because it carries the
// address of a new display object; an int would cut that address in half on x64.
using OAPI_MSGTYPE = LRESULT;

// Messages to a mode's handler. The host sends OPENEDEX first whenever a display opens in the
// mode (wparam: address of an MFDMODEOPENSPEC; lparam: the display's VESSEL*), and OPENED only
// when that gave 0 (wparam: width in the low 16 bits, height in the next 16; lparam: the VESSEL*).
// The host does not check OPENED's result: it writes its members into it, so 0 crashes it.
// CLOSED follows when the display closes, just before the host deletes the object. Switching a
// display to another mode creates the new display first, possibly with the same display id, and
// closes the old one after it.
constexpr UINT OAPI_MSG_MFD_OPENED = 1;
constexpr UINT OAPI_MSG_MFD_CLOSED = 2;
constexpr UINT OAPI_MSG_MFD_OPENEDEX = 4;

// The handler, plain cdecl. `displayId` is the host's number of the display.
using MFDMessageProc = OAPI_MSGTYPE (*)(UINT msg, UINT displayId, WPARAM wparam, LPARAM lparam);

// Passed to oapiRegisterMFDMode; alive only during that call. The host copies it and the name.
struct MFDMODESPEC {
  char* name;
  // Key code that selects the mode. When another mode holds it the host gives the first free one
  // of 1 ... 9, 0; its own modes hold O, S, M, H, L, D, A, Y, X and C, so M is never given.
  DWORD key;
  MFDMessageProc msgproc;
};

// The current form of a mode registration, with a context pointer for the handler's own use. For
// a mode registered with MFDMODESPEC the host keeps a copy of this form, with a null context.
struct MFDMODESPECEX {
  char* name;
  DWORD key;
  void* context;
  MFDMessageProc msgproc;
};

// What message 4 points at: the new display's size and the mode's registration.
struct MFDMODEOPENSPEC {
  int w;
  int h;
  MFDMODESPECEX* spec;
};

// One entry of a display's button menu. The host reads the array packed, one entry every
// 2 pointers + 1 byte (9 bytes on x86, 17 on x64); a naturally aligned array would show it the
// wrong entries.
#pragma pack(push, 1)
struct MFDBUTTONMENU {
  const char* line1;  // first text line
  const char* line2;  // second text line, or null
  char selchar;       // select character
};
#pragma pack(pop)
static_assert(sizeof(MFDBUTTONMENU) == 2 * sizeof(void*) + 1, "the host reads the menu packed");

// Called by the host when the user confirms an input box, plain cdecl: the box's id, the typed
// text, and the user data given when it was opened. Returns whether the text was accepted.
using InputCallback = bool (*)(void* id, char* text, void* userData);

// A vessel's view of the simulation, obtained from oapiGetVesselInterface. Owned by the host; the
// module only asks it questions.
class VESSEL {
 public:
  // The host's own: it makes one for each vessel. The module calls neither.
  HOST_API explicit VESSEL(OBJHANDLE object);
  HOST_API OBJHANDLE GetHandle() const;

  // The body the vessel is flying over, or null.
  HOST_API ReferenceHandle GetSurfaceRef() const;
  // The body whose atmosphere surrounds the vessel; null outside any atmosphere.
  HOST_API ReferenceHandle GetAtmRef() const;
  HOST_API double GetAltitude() const;        // m
  HOST_API double GetAtmTemperature() const;  // K
  HOST_API double GetAtmPressure() const;     // N/m^2
  HOST_API double GetAtmDensity() const;      // kg/m^3

 private:
  OBJHANDLE object_;
};

// Hands the module instance to the host library; the module calls it on process attach. The
// released hosts then look up the module's ModuleDate, GetModuleVersion and InitModule and call
// InitModule from right here, that is inside the module's DllMain.
HOST_API void InitLib(HINSTANCE module);

// The host's version number for a date text "Mmm dd yyyy" (as __DATE__ writes it).
HOST_API int Date2Int(char* date);

// Registers a display mode; returns its id. The host copies what it needs from `mode`.
HOST_API int oapiRegisterMFDMode(MFDMODESPEC& mode);
HOST_API int oapiRegisterMFDMode(MFDMODESPECEX& mode);
HOST_API bool oapiUnregisterMFDMode(int modeId);

HOST_API OBJHANDLE oapiGetFocusObject();
// Finds a vessel by name (vessels only); null when none has that name.
HOST_API OBJHANDLE oapiGetVesselByName(char* name);
// Finds any object by name; null when none has that name.
HOST_API OBJHANDLE oapiGetObjectByName(char* name);
HOST_API int oapiGetObjectType(OBJHANDLE object);
// The host dereferences `object`: never pass null.
HOST_API VESSEL* oapiGetVesselInterface(OBJHANDLE object);
// Copies the object's name into `name` as strncpy does: padded with NULs when shorter than
// `size`, and NOT terminated when it has `size` characters or more. Terminate it yourself.
HOST_API void oapiGetObjectName(OBJHANDLE object, char* name, int size);

// Opens the host's text input box, one for the whole host with a 256-character buffer; returns
// at once. When the user confirms (Enter), the host calls `callback(box, text, userData)`, `box`
// being the host's own record of it; a callback answering false keeps the box open (the host
// beeps) with the text as typed. Cancelling (Esc) calls nothing, and so does a newer box, which
// closes this one. `initialText` may be null; it is copied into the buffer unchecked.
HOST_API void oapiOpenInputBox(char* title, InputCallback callback, char* initialText,
                               int visibleWidth, void* userData);
