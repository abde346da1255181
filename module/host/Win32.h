// The few Windows types and calls the module uses: the device context and its text output,
// the module instance and the lookup of the module's own exports, and the DLL notifications.
// On Windows they come from the system headers; elsewhere these minimal declarations stand in,
// with this system's own widths, and the loading process provides the calls.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the macros
#endif
#include <windows.h>
#else
#include <cstdint>

#include "HostApi.h"

using DWORD = std::uint32_t;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;  // pointer-sized, as on Windows
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using COLORREF = std::uint32_t;  // bytes red, green, blue from the low end
using LPVOID = void*;
using HDC = struct HDC__*;  // device context of a display being painted
using HINSTANCE = struct HINSTANCE__*;
using HMODULE = HINSTANCE;
using FARPROC = void (*)();

#define WINAPI
#define APIENTRY
#define TRUE 1
#define FALSE 0
#define RGB(r, g, b)                                                          \
  (static_cast<COLORREF>((r)&0xFF) | (static_cast<COLORREF>((g)&0xFF) << 8) | \
   (static_cast<COLORREF>((b)&0xFF) << 16))

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

// Sets the colour of text drawn afterwards on `hdc`; returns the colour it replaces.
HOST_API COLORREF SetTextColor(HDC hdc, COLORREF color);

// Draws `length` bytes of `text` with its top-left corner at (x, y), in the colour in force.
HOST_API BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length);

// Finds an exported function of a loaded module by name; null when it has no such export.
HOST_API FARPROC GetProcAddress(HMODULE module, const char* name);
#endif
