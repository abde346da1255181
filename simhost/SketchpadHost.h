// The host's Sketchpad on a display's canvas: what an MFD2's Update(Sketchpad*) draws with. It
// is laid out as the chosen release's oapi::Sketchpad (2016 or 2024 slot order), records every
// call in the journal under the name of the function in that slot, and draws what the canvas can
// keep (texts, pixels, lines, rectangles, ellipses, polygons) with the pen, brush, font and colour
// in force. A call through a slot that release does not have, or with a pen, font or point list
// the host never made, is where the released host would crash or read garbage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Canvas.h"

namespace simhost {

enum class SketchpadRelease { R2016, R2024 };

struct SketchFont {
  int height = 0;
  bool proportional = false;
  std::string face;
  int style = 0;
  int orientation = 0;
};
struct SketchPen {
  int style = 1;  // 0 none, 1 solid, 2 dashed
  int width = 1;
  COLORREF colour = 0;
};
struct SketchBrush {
  COLORREF colour = 0;
};

// Whether the host made the pen, font or brush at `object` and has not had it back.
bool HostMadeDrawingObject(const void* object);

class SketchpadState;

class HostSketchpad {
 public:
  // For one paint of a `canvas`-sized display whose character cell is `cw` x `ch`; `dc` is the
  // device context its GetDC hands out.
  HostSketchpad(SketchpadRelease release, Canvas& canvas, DWORD cw, DWORD ch, HDC dc);
  ~HostSketchpad();
  HostSketchpad(const HostSketchpad&) = delete;
  HostSketchpad& operator=(const HostSketchpad&) = delete;

  // What the module gets as its oapi::Sketchpad*.
  void* ForModule() const;

 private:
  std::unique_ptr<SketchpadState> state_;
  std::unique_ptr<struct SketchpadSlots> slots_;
};

// The Sketchpad's calls for a module built in another C++ ABI than the host's: that ABI's vtable
// of the release (simhost/windows/msabi) forwards each slot here, with `sketchpad` the one
// ForModule() gave. A function is named by its slot in the 2024 Sketchpad, whichever the release
// (2016's TextW is 38, its TextBox 13); the slot's arguments come widened to intptr_t, in order.
// Returns what the slot returns (0 for nothing). Each call is journalled, drawn and checked as a
// call through the host's own vtable is.
std::intptr_t CallSketchpad(void* sketchpad, int slot2024, const std::intptr_t* args);
// A call through `slot`, past the end of the 2016 Sketchpad's table.
void CallPastTheSketchpad(void* sketchpad, int slot);
// How many of the calls so far were where the released host would crash.
int SketchpadCrashes(const void* sketchpad);
// MFD2::Title(skp, title) of a display whose character cell is `cw` wide.
void SketchpadTitle(void* sketchpad, DWORD cw, const char* title);

// The default pens, fonts and colours of MFD2 (GetDefaultPen, GetDefaultFont, GetDefaultColour).
COLORREF DefaultColour(DWORD colour, DWORD intensity);
const SketchPen* DefaultPen(DWORD colour, DWORD intensity, DWORD style);
const SketchFont* DefaultFont(DWORD index, DWORD displayHeight);

}  // namespace simhost
