// The host's device-independent drawing interface, oapi::Sketchpad, as a display mode declares
// it: an abstract class the host implements and the mode calls by virtual slot. The two releases
// differ from slot 13 on (2016 has TextW there, 2024 TextBox, and 2024 adds 44 slots after
// GetDC), so a mode is built for one of them: define CORVANE_SKETCHPAD_2016 before including
// this for the 2016 order; the 2024 order is the default. Declared up to GetDC, the last slot the
// two have in common; a mode that calls none of the later ones needs no more.
#pragma once

#include "../module/host/Win32.h"

namespace oapi {

class Font;   // opaque: from oapiCreateFont or MFD2::GetDefaultFont
class Pen;    // opaque: from oapiCreatePen or MFD2::GetDefaultPen
class Brush;  // opaque: from oapiCreateBrush

struct IVECTOR2 {
  long x;
  long y;
};

#if defined(CORVANE_SKETCHPAD_2016)
#define CORVANE_SKETCHPAD_CONST const
#else
#define CORVANE_SKETCHPAD_CONST
#endif

class Sketchpad {
 public:
  enum TAlign_horizontal { LEFT = 0, CENTER = 1, RIGHT = 2 };
  enum TAlign_vertical { TOP = 0, BASELINE = 1, BOTTOM = 2 };
  enum BkgMode { BK_TRANSPARENT = 0, BK_OPAQUE = 1 };

  virtual ~Sketchpad() = default;
  virtual Font* SetFont(Font* font) CORVANE_SKETCHPAD_CONST = 0;
  virtual Pen* SetPen(Pen* pen) CORVANE_SKETCHPAD_CONST = 0;
  virtual Brush* SetBrush(Brush* brush) CORVANE_SKETCHPAD_CONST = 0;
  virtual void SetTextAlign(TAlign_horizontal tah = LEFT, TAlign_vertical tav = TOP) = 0;
  virtual DWORD SetTextColor(DWORD colour) = 0;
  virtual DWORD SetBackgroundColor(DWORD colour) = 0;
  virtual void SetBackgroundMode(BkgMode mode) = 0;
  virtual DWORD GetCharSize() = 0;  // height in the low word, width in the high word
  virtual DWORD GetTextWidth(const char* str, int len = 0) = 0;
  virtual void SetOrigin(int x, int y) = 0;
  virtual void GetOrigin(int* x, int* y) const = 0;
  virtual bool Text(int x, int y, const char* str, int len) = 0;
#if defined(CORVANE_SKETCHPAD_2016)
  virtual bool TextW(int x, int y, const wchar_t* str, int len) = 0;
#endif
  virtual bool TextBox(int x1, int y1, int x2, int y2, const char* str, int len) = 0;
  virtual void Pixel(int x, int y, DWORD col) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Line(int x0, int y0, int x1, int y1) = 0;
  virtual void Rectangle(int x0, int y0, int x1, int y1) = 0;
  virtual void Ellipse(int x0, int y0, int x1, int y1) = 0;
  virtual void Polygon(const IVECTOR2* pt, int npt) = 0;
  virtual void Polyline(const IVECTOR2* pt, int npt) = 0;
  virtual void PolyPolygon(const IVECTOR2* pt, const int* npt, const int nline) = 0;
  virtual void PolyPolyline(const IVECTOR2* pt, const int* npt, const int nline) = 0;
  virtual HDC GetDC() = 0;
};

#undef CORVANE_SKETCHPAD_CONST

}  // namespace oapi

// Fonts, pens and brushes for a Sketchpad, the host's; give each back when done.
enum FontStyle { FONT_NORMAL = 0, FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };
HOST_API oapi::Font* oapiCreateFont(int height, bool prop, const char* face,
                                    FontStyle style = FONT_NORMAL, int orientation = 0);
HOST_API oapi::Pen* oapiCreatePen(int style, int width, DWORD colour);
HOST_API oapi::Brush* oapiCreateBrush(DWORD colour);
HOST_API void oapiReleaseFont(oapi::Font* font);
HOST_API void oapiReleasePen(oapi::Pen* pen);
HOST_API void oapiReleaseBrush(oapi::Brush* brush);
