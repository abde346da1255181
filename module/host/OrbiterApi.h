// The host operations the module calls, as the host publishes them. The host calls the module
// one call at a time on its own thread; nothing here may be called from anywhere else.
// Handles are opaque and null means none; texts are 8-bit and NUL-terminated.
#pragma once

#include <cstdint>

#include "HostApi.h"
#include "Win32.h"

// A simulation object (vessel or celestial body); null means none.
using OBJHANDLE = struct OrbiterObject__*;
// A scenario file being written or read; the module saves nothing in it.
using FILEHANDLE = void*;

constexpr int OBJTP_VESSEL = 10;  // oapiGetObjectType's answer for a vessel

// Key codes: the PC keyboard's set-1 scan codes.
constexpr std::uint32_t OAPI_KEY_R = 0x13;  // 19
constexpr std::uint32_t OAPI_KEY_T = 0x14;  // 20
constexpr std::uint32_t OAPI_KEY_P = 0x19;  // 25
constexpr std::uint32_t OAPI_KEY_L = 0x26;  // 38
constexpr std::uint32_t OAPI_KEY_M = 0x32;  // 50

// Result of a display-mode message handler: pointer-sized, because it may carry the address of a
// new display object.
using OAPI_MSGTYPE = std::intptr_t;

// Message sent to a mode's handler when a display opens in that mode. wparam: width in the low
// 16 bits, height in the high 16 bits; lparam: address of the VESSEL the display belongs to.
constexpr std::uint32_t OAPI_MSG_MFD_OPENED = 1;

using MFDMessageProc = OAPI_MSGTYPE (*)(std::uint32_t msg, std::uint32_t displayId,
                                        std::uint32_t wparam, std::intptr_t lparam);

// Passed to oapiRegisterMFDMode; alive only during that call. `name` must outlive the module's
// registration, because the host keeps the pointer.
struct MFDMODESPEC {
  const char* name;
  std::uint32_t key;  // key code that selects the mode
  MFDMessageProc msgproc;
};

// One entry of a display's button menu. The host reads an array of these laid end to end.
struct MFDBUTTONMENU {
  const char* line1;  // first text line
  const char* line2;  // second text line, or null
  char selchar;       // select character
};

// Called by the host when the user confirms an input box: the box's id, the typed text (only
// read), and the user data given when it was opened. Returns whether the text was accepted.
using InputCallback = bool (*)(void* id, const char* text, void* userData);

// A vessel's view of the simulation, obtained from oapiGetVesselInterface. Owned by the host.
class HOST_API VESSEL {
 public:
  explicit VESSEL(OBJHANDLE object);
  OBJHANDLE GetHandle() const;

  // The body the vessel is flying over, or null.
  OBJHANDLE GetSurfaceRef() const;
  // The body whose atmosphere surrounds the vessel; null outside any atmosphere.
  OBJHANDLE GetAtmRef() const;
  double GetAltitude() const;        // m
  double GetAtmTemperature() const;  // K
  double GetAtmPressure() const;     // N/m^2
  double GetAtmDensity() const;      // kg/m^3

 private:
  OBJHANDLE object_;
};

// Hands the module instance to the host library; the module calls it on process attach.
HOST_API void InitLib(HINSTANCE module);

// The host's version number for a date text "Mmm dd yyyy".
HOST_API int Date2Int(const char* date);

// Registers a display mode; returns its id. The host copies what it needs from `mode`.
HOST_API int oapiRegisterMFDMode(MFDMODESPEC& mode);
HOST_API bool oapiUnregisterMFDMode(int modeId);

HOST_API OBJHANDLE oapiGetFocusObject();
// Finds a vessel by name (vessels only); null when none has that name.
HOST_API OBJHANDLE oapiGetVesselByName(const char* name);
// Finds any object by name; null when none has that name.
HOST_API OBJHANDLE oapiGetObjectByName(const char* name);
HOST_API int oapiGetObjectType(OBJHANDLE object);
HOST_API VESSEL* oapiGetVesselInterface(OBJHANDLE object);
// Writes the object's name into `name`, cut to fit `size` bytes with the terminator.
HOST_API void oapiGetObjectName(OBJHANDLE object, char* name, int size);

// Opens the host's text input box; returns at once. When the user confirms, the host calls
// `callback(id, text, userData)`; when the user cancels, it calls nothing.
HOST_API void oapiOpenInputBox(const char* title, InputCallback callback, const char* initialText,
                               int visibleWidth, void* userData);
