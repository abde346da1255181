// MFD2's members and the host's Sketchpad in the Microsoft C++ ABI. An MFD2 is painted through
// slot 11 with a Sketchpad whose vtable has the chosen release's slot order (2016 or 2024; they
// differ from slot 13 on): each slot forwards its call through the bridge to the MinGW-built
// host's Sketchpad of the paint, which journals, draws and checks it. In this ABI a virtual
// destructor takes one slot (slot 0, the deleting destructor), and on x86 every slot is
// __thiscall: it pops its own arguments, so each is declared with the arguments the host's has.
#include "Bridge.h"
#include "Mfd2.h"

namespace {

// Where the paint in progress goes on when a call cannot return to the module (x86 only): its
// __builtin_setjmp buffer. The host paints one display at a time.
void* paintEnd[5];

INT_PTR Widen(int value) { return value; }
INT_PTR Widen(DWORD value) { return static_cast<INT_PTR>(value); }
template <typename T>
INT_PTR Widen(T* value) {
  return reinterpret_cast<INT_PTR>(value);
}

// Slot 0 and what every slot does. The object is the module's only for the length of the paint.
class HostSketchpad {
 public:
  explicit HostSketchpad(void* host) : host_(host) {}
  virtual ~HostSketchpad() {}
  static void operator delete(void*) {}  // the layer frees nothing: the object is the paint's

  // The MinGW-built host's Sketchpad of the paint, which does what each slot asks.
  void* Host() const { return host_; }

 protected:
  // The function of the 2024 Sketchpad's `slot`, done by the host's Sketchpad.
  template <typename... Args>
  INT_PTR Call(int slot, Args... args) {
    const INT_PTR values[] = {Widen(args)..., 0};
    const int before = corvane_host_SketchpadCrashes(host_);
    const INT_PTR result = corvane_host_SketchpadCall(host_, slot, values);
    EndOnCrash(before);
    return result;
  }
  // A slot of the 2024 Sketchpad the host does not model, whose arguments are not known here: on
  // x86 the call cannot pop what the module pushed, so the paint ends with it.
  INT_PTR Unknown(int slot) {
    Call(slot);
#if !defined(_WIN64)
    __builtin_longjmp(paintEnd, 1);
#endif
    return 0;
  }
  // A slot past the end of the 2016 Sketchpad's table.
  INT_PTR Past(int slot) {
    const int before = corvane_host_SketchpadCrashes(host_);
    corvane_host_SketchpadPastTheEnd(host_, slot);
    EndOnCrash(before);
    return 0;
  }

 private:
  // Where the released host would crash, the paint ends on x86: a call through the wrong slot
  // has popped what that slot's function takes, not what the module pushed, and nothing the
  // module does after it can be trusted. On x64 the caller cleans up, and the paint goes on.
  void EndOnCrash(int before) {
#if !defined(_WIN64)
    if (corvane_host_SketchpadCrashes(host_) != before) __builtin_longjmp(paintEnd, 1);
#else
    (void)before;
#endif
  }

  void* host_;
};

struct IVECTOR2;
struct FMATRIX4;
struct VECTOR3;
struct FVECTOR2;
struct RECT;
struct SIZE;

// Slots 1 to 12, alike in both releases. Every slot returns through the whole register, which
// serves the pointer, DWORD, bool and void results alike.
class CommonSlots : public HostSketchpad {
 public:
  using HostSketchpad::HostSketchpad;
  virtual INT_PTR SetFont(void* font) { return Call(1, font); }
  virtual INT_PTR SetPen(void* pen) { return Call(2, pen); }
  virtual INT_PTR SetBrush(void* brush) { return Call(3, brush); }
  virtual INT_PTR SetTextAlign(int h, int v) { return Call(4, h, v); }
  virtual INT_PTR SetTextColor(DWORD colour) { return Call(5, colour); }
  virtual INT_PTR SetBackgroundColor(DWORD colour) { return Call(6, colour); }
  virtual INT_PTR SetBackgroundMode(int mode) { return Call(7, mode); }
  virtual INT_PTR GetCharSize() { return Call(8); }
  virtual INT_PTR GetTextWidth(const char* text, int length) { return Call(9, text, length); }
  virtual INT_PTR SetOrigin(int x, int y) { return Call(10, x, y); }
  virtual INT_PTR GetOrigin(int* x, int* y) { return Call(11, x, y); }
  virtual INT_PTR Text(int x, int y, const char* text, int length) {
    return Call(12, x, y, text, length);
  }
};

// Both releases' TextBox, the ten drawing calls and GetDC, in that order (2016 from slot 14, 2024
// from slot 13), each named here by its 2024 slot.
#define CORVANE_DRAWING_SLOTS                                                                    \
  virtual INT_PTR TextBox(int x1, int y1, int x2, int y2, const char* text, int length) {        \
    return Call(13, x1, y1, x2, y2, text, length);                                               \
  }                                                                                              \
  virtual INT_PTR Pixel(int x, int y, DWORD colour) { return Call(14, x, y, colour); }           \
  virtual INT_PTR MoveTo(int x, int y) { return Call(15, x, y); }                                \
  virtual INT_PTR LineTo(int x, int y) { return Call(16, x, y); }                                \
  virtual INT_PTR Line(int x0, int y0, int x1, int y1) { return Call(17, x0, y0, x1, y1); }      \
  virtual INT_PTR Rectangle(int x0, int y0, int x1, int y1) { return Call(18, x0, y0, x1, y1); } \
  virtual INT_PTR Ellipse(int x0, int y0, int x1, int y1) { return Call(19, x0, y0, x1, y1); }   \
  virtual INT_PTR Polygon(const IVECTOR2* pt, int n) { return Call(20, pt, n); }                 \
  virtual INT_PTR Polyline(const IVECTOR2* pt, int n) { return Call(21, pt, n); }                \
  virtual INT_PTR PolyPolygon(const IVECTOR2* pt, const int* n, int lines) {                     \
    return Call(22, pt, n, lines);                                                               \
  }                                                                                              \
  virtual INT_PTR PolyPolyline(const IVECTOR2* pt, const int* n, int lines) {                    \
    return Call(23, pt, n, lines);                                                               \
  }                                                                                              \
  virtual INT_PTR GetDC() { return Call(24); }

#define CORVANE_PAST(slot) \
  virtual INT_PTR Slot##slot() { return Past(slot); }
#define CORVANE_UNKNOWN(slot, name) \
  virtual INT_PTR name() { return Unknown(slot); }

class Slots2016 : public CommonSlots {
 public:
  using CommonSlots::CommonSlots;
  virtual INT_PTR TextW(int x, int y, const wchar_t* text, int length) {
    return Call(38, x, y, text, length);
  }
  CORVANE_DRAWING_SLOTS
  // Past the 2016 table: where a 2024 mode's later slots land.
  CORVANE_PAST(26)
  CORVANE_PAST(27)
  CORVANE_PAST(28)
  CORVANE_PAST(29)
  CORVANE_PAST(30)
  CORVANE_PAST(31)
  CORVANE_PAST(32)
  CORVANE_PAST(33)
  CORVANE_PAST(34)
  CORVANE_PAST(35)
  CORVANE_PAST(36)
  CORVANE_PAST(37)
  CORVANE_PAST(38)
  CORVANE_PAST(39)
  CORVANE_PAST(40)
  CORVANE_PAST(41)
  CORVANE_PAST(42)
  CORVANE_PAST(43)
  CORVANE_PAST(44)
  CORVANE_PAST(45)
  CORVANE_PAST(46)
  CORVANE_PAST(47)
  CORVANE_PAST(48)
  CORVANE_PAST(49)
  CORVANE_PAST(50)
  CORVANE_PAST(51)
  CORVANE_PAST(52)
  CORVANE_PAST(53)
  CORVANE_PAST(54)
  CORVANE_PAST(55)
  CORVANE_PAST(56)
  CORVANE_PAST(57)
  CORVANE_PAST(58)
  CORVANE_PAST(59)
  CORVANE_PAST(60)
  CORVANE_PAST(61)
  CORVANE_PAST(62)
  CORVANE_PAST(63)
  CORVANE_PAST(64)
  CORVANE_PAST(65)
  CORVANE_PAST(66)
  CORVANE_PAST(67)
  CORVANE_PAST(68)
};

// The 2024 slots after GetDC. The host models QuickPen, QuickBrush and TextW; the others are
// journalled as not modelled and return 0, declared with their arguments where those are known
// (so that on x86 they pop what the module pushed).
class Slots2024 : public CommonSlots {
 public:
  using CommonSlots::CommonSlots;
  CORVANE_DRAWING_SLOTS
  virtual INT_PTR GetRenderSurfaceSize(SIZE*) { return Call(25); }
  virtual INT_PTR QuickPen(DWORD colour, float, DWORD) { return Call(26, colour); }
  virtual INT_PTR QuickBrush(DWORD colour) { return Call(27, colour); }
  virtual INT_PTR SetGlobalLineScale(float, float) { return Call(28); }
  virtual INT_PTR SetWorldTransform(const FMATRIX4*) { return Call(29); }
  virtual INT_PTR ViewMatrix() { return Call(30); }
  virtual INT_PTR ProjectionMatrix() { return Call(31); }
  virtual INT_PTR GetViewProjectionMatrix() { return Call(32); }
  virtual INT_PTR SetViewMode(int) { return Call(33); }
  virtual INT_PTR SetWorldTransform2D(float, float, const IVECTOR2*, const IVECTOR2*) {
    return Call(34);
  }
  virtual INT_PTR ClipRect(const RECT*) { return Call(35); }
  virtual INT_PTR Clipper(int, const VECTOR3*, double, double) { return Call(36); }
  virtual INT_PTR DepthEnable(bool) { return Call(37); }
  virtual INT_PTR TextW(int x, int y, const wchar_t* text, int length) {
    return Call(38, x, y, text, length);
  }
  CORVANE_UNKNOWN(39, DrawMeshGroup)
  CORVANE_UNKNOWN(40, CopyRect)
  CORVANE_UNKNOWN(41, StretchRect)
  CORVANE_UNKNOWN(42, RotateRect)
  CORVANE_UNKNOWN(43, ColorKey)
  virtual INT_PTR TextEx(float, float, const char*, float, float) { return Call(44); }
  CORVANE_UNKNOWN(45, DrawPoly)
  virtual INT_PTR Lines(const FVECTOR2*, int) { return Call(46); }
  CORVANE_UNKNOWN(47, SetViewMatrix)
  CORVANE_UNKNOWN(48, SetProjectionMatrix)
  CORVANE_UNKNOWN(49, GetColorMatrix)
  CORVANE_UNKNOWN(50, SetColorMatrix)
  CORVANE_UNKNOWN(51, SetBrightness)
  CORVANE_UNKNOWN(52, GetRenderParam)
  CORVANE_UNKNOWN(53, SetRenderParam)
  CORVANE_UNKNOWN(54, SetBlendState)
  CORVANE_UNKNOWN(55, GetWorldTransform)
  CORVANE_UNKNOWN(56, PushWorldTransform)
  CORVANE_UNKNOWN(57, PopWorldTransform)
  CORVANE_UNKNOWN(58, SetWorldScaleTransform2D)
  virtual INT_PTR GradientFillRect(const RECT*, DWORD, DWORD, bool) { return Call(59); }
  virtual INT_PTR GetVersion() { return Call(60); }
  virtual INT_PTR ColorFill(DWORD, const RECT*) { return Call(61); }
  CORVANE_UNKNOWN(62, StretchRegion)
  CORVANE_UNKNOWN(63, CopyTetragon)
  CORVANE_UNKNOWN(64, FillTetragon)
  virtual INT_PTR ColorCompatibility(bool) { return Call(65); }
  virtual INT_PTR Clear(DWORD, bool, bool) { return Call(66); }
  virtual INT_PTR SetClipDistance(float, float) { return Call(67); }
  CORVANE_UNKNOWN(68, SetWorldBillboard)
};

#undef CORVANE_DRAWING_SLOTS
#undef CORVANE_PAST
#undef CORVANE_UNKNOWN

// The module's display in the module's ABI, painted by slot 11. Its own function: the one that
// holds the paint's __builtin_setjmp point must not be the one that jumps to it.
bool Paint(MFD2& display, HostSketchpad& sketchpad) {
  if (__builtin_setjmp(paintEnd) != 0) return false;  // the paint ended where the host crashed
  return display.Update(reinterpret_cast<oapi::Sketchpad*>(&sketchpad));
}

}  // namespace

bool corvane_msabi_PaintSketchpad(void* object, void* sketchpad, int release) {
  MFD2& display = *static_cast<MFD2*>(static_cast<MFD*>(object));
  if (release == 2016) {
    Slots2016 slots(sketchpad);
    return Paint(display, slots);
  }
  Slots2024 slots(sketchpad);
  return Paint(display, slots);
}

// MFD2's members, the host's. The host writes cw, ch and the instrument after the handler has
// returned the object, as for any MFD.
MFD2::MFD2(DWORD width, DWORD height, VESSEL* vessel) : MFD(width, height, vessel) {}
// A copy is a new display object: the host writes its instrument when it is handed one.
MFD2::MFD2(const MFD2& other) : MFD(other.W, other.H, other.pV) {
  cw = other.cw;
  ch = other.ch;
}
MFD2::~MFD2() {}
// By hand: MFD's own copy operations are the host's unmodelled exports.
MFD2& MFD2::operator=(const MFD2& other) {
  W = other.W;
  H = other.H;
  cw = other.cw;
  ch = other.ch;
  pV = other.pV;
  return *this;
}
void MFD2::Redraw(HDC) {}
bool MFD2::Update(oapi::Sketchpad*) { return false; }
void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  // The module hands back the Sketchpad of the paint.
  const auto* own = reinterpret_cast<const HostSketchpad*>(skp);
  corvane_host_SketchpadTitle(own != nullptr ? own->Host() : nullptr, cw, title);
}
oapi::Pen* MFD2::GetDefaultPen(DWORD colour, DWORD intensity, DWORD style) const {
  return static_cast<oapi::Pen*>(corvane_host_DefaultPen(colour, intensity, style));
}
oapi::Font* MFD2::GetDefaultFont(DWORD index) const {
  return static_cast<oapi::Font*>(corvane_host_DefaultFont(index, H));
}
DWORD MFD2::GetDefaultColour(DWORD colour, DWORD intensity) const {
  return corvane_host_DefaultColour(colour, intensity);
}
DWORD MFD2::GetWidth() const { return W; }
DWORD MFD2::GetHeight() const { return H; }

// The host's fonts, pens and brushes for a Sketchpad, made by the host's Sketchpad code.
enum FontStyle { FONT_NORMAL = 0, FONT_BOLD = 1, FONT_ITALIC = 2, FONT_UNDERLINE = 4 };
namespace oapi {
class Brush;
}  // namespace oapi
oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style,
                           int orientation) {
  return static_cast<oapi::Font*>(
      corvane_host_CreateFont(height, prop, face, static_cast<int>(style), orientation));
}
oapi::Pen* oapiCreatePen(int style, int width, DWORD colour) {
  return static_cast<oapi::Pen*>(corvane_host_CreatePen(style, width, colour));
}
oapi::Brush* oapiCreateBrush(DWORD colour) {
  return static_cast<oapi::Brush*>(corvane_host_CreateBrush(colour));
}
void oapiReleaseFont(oapi::Font* font) { corvane_host_ReleaseFont(font); }
void oapiReleasePen(oapi::Pen* pen) { corvane_host_ReleasePen(pen); }
void oapiReleaseBrush(oapi::Brush* brush) { corvane_host_ReleaseBrush(brush); }
