/*
 * Plays the host's half of the Sketchpad: it takes a module's drawing calls, journals them, checks
 * the pointers they carry and records the result on a Canvas. Calls arrive through the vtable of a
 * Slots2016 or Slots2024 object, or by number through CallSketchpad, and both ways end in the same
 * SketchpadState, which holds the font, pen, brush, origin and colours of one paint. Pens, fonts
 * and brushes are entered in a process-wide set when handed out, and a pointer from the module is
 * looked up there before it is cast. Bad pointers are reported as crashes the host would have had,
 * and the call then goes on without using them.
 */
#include "SketchpadHost.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Host.h"
#include "MemoryProbe.h"
#include "Mfd2.h"

namespace simhost {

namespace {

// Every pen, font and brush the host has handed out and not had back.
std::set<const void*>& LiveDrawingObjects() {
  // A function-local static is built on first use, so the set exists whichever caller comes first.
  static std::set<const void*> live;
  return live;
}

// Enters the object in the live set and returns the same pointer, so making and registering fit in
// one expression. Ownership does not move: the caller's unique_ptr keeps it, or the module does
// until it calls the matching release function.
template <typename T>
T* Hand(T* object) {
  LiveDrawingObjects().insert(object);
  return object;
}

std::string Point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The pointer values a module handed the host, as its journal writes them.
struct Text {
  const char* text;
  int length;
};

}  // namespace

// Compares the address and reads nothing through it, so it can be asked about a pointer that may
// be garbage.
bool HostMadeDrawingObject(const void* object) { return LiveDrawingObjects().count(object) != 0; }

// Any non-zero intensity selects the dim table, and an index above 4 falls back to 0. Colour 1
// with intensity 1 gives RGB(128, 128, 0); colour 7 with intensity 0 gives RGB(0, 255, 0).
COLORREF DefaultColour(DWORD colour, DWORD intensity) {
  static constexpr COLORREF kBright[] = {RGB(0, 255, 0), RGB(255, 255, 0), RGB(240, 240, 240),
                                         RGB(255, 96, 96), RGB(64, 64, 255)};
  static constexpr COLORREF kDim[] = {RGB(0, 128, 0), RGB(128, 128, 0), RGB(144, 144, 144),
                                      RGB(160, 32, 32), RGB(0, 0, 160)};
  if (colour > 4) colour = 0;
  return intensity != 0 ? kDim[colour] : kBright[colour];
}

const SketchPen* DefaultPen(DWORD colour, DWORD intensity, DWORD style) {
  // The host's own, never given back: kept for the life of the process.
  static std::map<std::uint64_t, std::unique_ptr<SketchPen>> pens;
  // Packs the request into one number: style from bit 0, intensity from bit 20, colour from bit
  // 40. The fields stay apart while style and intensity are below 2^20 and colour is below 2^24.
  const std::uint64_t key =
      (std::uint64_t{colour} << 40) | (std::uint64_t{intensity} << 20) | style;
  // A first request inserts a null pointer here, which the test below then fills. The pen lives on
  // the heap, so its address stays the same as the map grows, and equal requests get the same
  // pointer.
  std::unique_ptr<SketchPen>& pen = pens[key];
  if (pen == nullptr) {
    pen = std::make_unique<SketchPen>(
        SketchPen{static_cast<int>(style), 1, DefaultColour(colour, intensity)});
    // Registered like a pen the module made, so that SetPen accepts it when the module selects it.
    Hand(pen.get());
  }
  return pen.get();
}

const SketchFont* DefaultFont(DWORD index, DWORD displayHeight) {
  static std::map<std::uint64_t, std::unique_ptr<SketchFont>> fonts;
  // The display height is part of the key because the font's size follows from it: displays of
  // different heights need fonts of their own.
  const std::uint64_t key = (std::uint64_t{displayHeight} << 8) | (index & 0xFF);
  std::unique_ptr<SketchFont>& font = fonts[key];
  if (font == nullptr) {
    // The display font and its companions, sized with the display as the host sizes them.
    const int h = static_cast<int>(displayHeight * 9 / 200);
    // For a display 400 high, h is 400 * 9 / 200 = 18 and the four heights are 18, 13, 13 and 18,
    // the division dropping the fraction. Font 0 is the fixed-width one, and an index of 4 or more
    // gets its properties.
    const int heights[] = {h, h * 3 / 4, h * 3 / 4, h};
    const DWORD which = index < 4 ? index : 0;
    font = std::make_unique<SketchFont>(SketchFont{
        heights[which], which != 0, which == 0 ? "Courier" : "Arial", 0, which == 2 ? 900 : 0});
    Hand(font.get());
  }
  return font.get();
}

// The host's drawing state of one paint, and what each call does with it.
class SketchpadState {
 public:
  // The canvas is held by reference and must outlive this state. The cw and ch values are the
  // character cell used while no font is selected.
  SketchpadState(Canvas& canvas, DWORD cw, DWORD ch, HDC dc)
      : canvas_(canvas), cw_(cw), ch_(ch), dc_(dc) {}

  // The separators are parts too, so callers pass them between the values: Log("MoveTo", 3, ", ",
  // 4) records "Sketchpad::MoveTo(3, 4)".
  template <typename... Parts>
  void Log(std::string_view call, const Parts&... parts) {
    Host::Get().journal.Record("Sketchpad::", call, "(", parts..., ")");
  }

  // Null or an unknown pointer leaves the current font in force, unlike SetPen and SetBrush, where
  // both mean none. An unknown pointer is reported first and is not cast.
  void* SetFont(void* font) {
    Log("SetFont", HexOf{font});
    if (font != nullptr && !HostMadeDrawingObject(font))
      Fault("Sketchpad::SetFont got a font the host never made (" + Hex(font) + ")");
    void* previous = const_cast<SketchFont*>(font_);
    if (font != nullptr && HostMadeDrawingObject(font)) font_ = static_cast<SketchFont*>(font);
    return previous;
  }
  // Null selects no pen, after which Draw marks outlines as not stroked. A pointer the host never
  // made is reported and then treated as null. The return value is the pen selected before, so a
  // mode can put it back.
  void* SetPen(void* pen) {
    Log("SetPen", HexOf{pen});
    if (pen != nullptr && !HostMadeDrawingObject(pen))
      Fault("Sketchpad::SetPen got a pen the host never made (" + Hex(pen) + ")");
    void* previous = const_cast<SketchPen*>(pen_);
    pen_ = pen != nullptr && HostMadeDrawingObject(pen) ? static_cast<SketchPen*>(pen) : nullptr;
    return previous;
  }
  // Works as SetPen does; with no brush selected, Draw marks shapes as not filled.
  void* SetBrush(void* brush) {
    Log("SetBrush", HexOf{brush});
    if (brush != nullptr && !HostMadeDrawingObject(brush))
      Fault("Sketchpad::SetBrush got a brush the host never made (" + Hex(brush) + ")");
    void* previous = const_cast<SketchBrush*>(brush_);
    brush_ = brush != nullptr && HostMadeDrawingObject(brush) ? static_cast<SketchBrush*>(brush)
                                                              : nullptr;
    return previous;
  }
  // Text is the one reader of these two values. TextBox places its text at the box's corner
  // whatever the alignment.
  void SetTextAlign(int horizontal, int vertical) {
    Log("SetTextAlign", horizontal, ", ", vertical);
    alignH_ = horizontal;
    alignV_ = vertical;
  }
  DWORD SetTextColor(DWORD colour) {
    Log("SetTextColor", colour);
    const DWORD previous = textColour_;
    textColour_ = colour;
    return previous;
  }
  // The colour is kept so that the next call can return it; Draw and Text put no background colour
  // into the shapes they record.
  DWORD SetBackgroundColor(DWORD colour) {
    Log("SetBackgroundColor", colour);
    const DWORD previous = background_;
    background_ = colour;
    return previous;
  }
  // The mode goes to the journal and is not stored, so it has no effect on what is recorded.
  void SetBackgroundMode(int mode) { Log("SetBackgroundMode", mode); }
  DWORD GetCharSize() {
    Log("GetCharSize");
    const auto [width, height] = CharSize();
    // Width goes in the high word and height in the low one: a cell 12 wide and 20 high gives (12
    // << 16) | 20 = 786452. The mask keeps the height from spilling into the width.
    return (static_cast<DWORD>(width) << 16) | (static_cast<DWORD>(height) & 0xFFFF);
  }
  DWORD GetTextWidth(const char* text, int length) {
    // One byte is probed before quoting, so that the journal does not read through a bad pointer.
    // ReadText then makes the full check and reports the failure.
    Log("GetTextWidth", Quoted{Readable(text, 1) ? text : nullptr}, ", ", length);
    const std::optional<std::string> read = ReadText("GetTextWidth", text, length);
    // Characters count as equally wide, in proportional fonts too: five characters at a width of
    // 10 measure 50. Text that cannot be read measures 0.
    return read ? static_cast<DWORD>(read->size()) * static_cast<DWORD>(CharSize().first) : 0;
  }
  // The origin is added when something is drawn, not when a position is stored. With origin (10,
  // 5), MoveTo(0, 0) and LineTo(3, 4) record a line from (10, 5) to (13, 9).
  void SetOrigin(int x, int y) {
    Log("SetOrigin", x, ", ", y);
    originX_ = x;
    originY_ = y;
  }
  void GetOrigin(int* x, int* y) {
    Log("GetOrigin", HexOf{x}, ", ", HexOf{y});
    // Both pointers are checked before either is written, so one bad pointer leaves the other's
    // target untouched.
    if (!Readable(x, sizeof *x) || !Readable(y, sizeof *y)) {
      Fault("Sketchpad::GetOrigin writes through " + Hex(x) + " and " + Hex(y) +
            ", which are no memory of the module's");
      return;
    }
    *x = originX_;
    *y = originY_;
  }
  bool Text(int x, int y, const char* text, int length) {
    // Read before logging, because the journal line quotes the text itself; text that cannot be
    // read appears there as "?".
    const std::optional<std::string> read = ReadText("Text", text, length);
    Log("Text", x, ", ", y, ", \"", read ? *read : std::string("?"), "\", ", length);
    if (!read) return false;
    const int width = static_cast<int>(read->size()) * CharSize().first;
    // Turns the anchor into the left edge. Four characters 10 wide measure 40, so with no origin
    // an x of 100 stays 100 for left, becomes 80 for centre and 60 for right.
    int left = x + originX_;
    if (alignH_ == 1) left -= width / 2;
    if (alignH_ == 2) left -= width;
    int top = y + originY_;
    // Baseline and bottom alignment are treated alike: both lift the text by one full character
    // height.
    if (alignV_ != 0) top -= CharSize().second;
    Inside("Text", left, top);
    // Checks the last pixel covered, hence the - 1 on both axes. Empty text covers none, and its
    // right edge would come out one pixel left of its start.
    if (!read->empty()) Inside("Text", left + width - 1, top + CharSize().second - 1);
    // The bounds checks above have run by now, so text that leaves the display is noted on a
    // canvas that does not record as well.
    if (!canvas_.record) return true;
    canvas_.textColour = textColour_;
    canvas_.AddText(left, top, *read);
    // The shape holds one point, the aligned top-left corner, and carries the text colour as its
    // pen colour.
    Shape shape{Shape::Kind::Text, {{left, top}}, true, textColour_, 1, false, 0, *read,
                CharSize().second};
    canvas_.shapes.push_back(std::move(shape));
    return true;
  }
  bool TextW(int x, int y, const wchar_t* text, int length) {
    Log("TextW", x, ", ", y, ", ", HexOf{text}, ", ", length);
    // A length of zero or less skips the pointer check. The text itself is not copied to the
    // canvas; what remains of the call is the journal line and the check of its start position.
    if (length > 0 && !Readable(text, static_cast<std::size_t>(length) * sizeof(wchar_t))) {
      Crash("TextW reads " + std::to_string(length) + " characters from " + Hex(text));
      return false;
    }
    Inside("TextW", x + originX_, y + originY_);
    return true;
  }
  bool TextBox(int x1, int y1, int x2, int y2, const char* text, int length) {
    const std::optional<std::string> read = ReadText("TextBox", text, length);
    Log("TextBox", x1, ", ", y1, ", ", x2, ", ", y2, ", \"", read ? *read : std::string("?"),
        "\", ", length);
    if (!read) return false;
    Inside("TextBox", x1 + originX_, y1 + originY_);
    // The second corner is exclusive, so the last pixel inside the box is one less on each axis.
    Inside("TextBox", x2 + originX_ - 1, y2 + originY_ - 1);
    if (canvas_.record) {
      canvas_.textColour = textColour_;
      // The text goes in whole at the top-left corner: no wrapping or clipping to the box is
      // worked out, and unlike Text no Shape is added.
      canvas_.AddText(x1 + originX_, y1 + originY_, *read);
    }
    return true;
  }
  void Pixel(int x, int y, DWORD colour) {
    Log("Pixel", x, ", ", y, ", ", colour);
    // Passing a colour makes Draw stroke the point in it, whatever pen is selected and even with
    // none.
    Draw(Shape::Kind::Pixel, "Pixel", {{x, y}}, colour);
  }
  void MoveTo(int x, int y) {
    Log("MoveTo", x, ", ", y);
    // Stored without the origin, which Draw adds to both ends of the next LineTo.
    penX_ = x;
    penY_ = y;
  }
  void LineTo(int x, int y) {
    Log("LineTo", x, ", ", y);
    Draw(Shape::Kind::Line, "LineTo", {{penX_, penY_}, {x, y}});
    penX_ = x;
    penY_ = y;
  }
  void Line(int x0, int y0, int x1, int y1) {
    Log("Line", x0, ", ", y0, ", ", x1, ", ", y1);
    Draw(Shape::Kind::Line, "Line", {{x0, y0}, {x1, y1}});
    // Line moves the current position as well, so a LineTo after it continues from its end point.
    penX_ = x1;
    penY_ = y1;
  }
  void Rectangle(int x0, int y0, int x1, int y1) {
    Log("Rectangle", x0, ", ", y0, ", ", x1, ", ", y1);
    // GDI's rectangles leave out their right and bottom edges.
    Draw(Shape::Kind::Rectangle, "Rectangle", {{x0, y0}, {x1 - 1, y1 - 1}});
  }
  void Ellipse(int x0, int y0, int x1, int y1) {
    Log("Ellipse", x0, ", ", y0, ", ", x1, ", ", y1);
    // The bounding box loses its right and bottom edges as in Rectangle: Ellipse(0, 0, 10, 10) is
    // recorded as (0, 0) to (9, 9).
    Draw(Shape::Kind::Ellipse, "Ellipse", {{x0, y0}, {x1 - 1, y1 - 1}});
  }
  // Serves Polygon and Polyline, which differ in the name journaled and the kind recorded. Draws
  // nothing when the points cannot be read.
  void Poly(const char* call, Shape::Kind kind, const oapi::IVECTOR2* points, int count) {
    Log(call, HexOf{points}, ", ", count);
    std::vector<std::pair<int, int>> read;
    if (!ReadPoints(call, points, count, read)) return;
    Draw(kind, call, std::move(read));
  }
  void PolyPoly(const char* call, Shape::Kind kind, const oapi::IVECTOR2* points, const int* counts,
                int lines) {
    Log(call, HexOf{points}, ", ", HexOf{counts}, ", ", lines);
    // The sign is tested before the cast, since a negative count would turn into a huge size. The
    // upper bound refuses absurd counts before memory is probed.
    if (lines < 0 || lines > 1000000 ||
        !Readable(counts, static_cast<std::size_t>(lines) * sizeof(int))) {
      Crash(std::string(call) + " reads " + std::to_string(lines) + " point counts from " +
            Hex(counts));
      return;
    }
    // The points of all the lines lie end to end in one array. With counts {3, 4} the first line
    // takes points 0 to 2 and the second takes 3 to 6. If a line's points cannot be read, the
    // lines before it are already drawn and the rest are dropped.
    for (int line = 0; line < lines; ++line) {
      std::vector<std::pair<int, int>> read;
      if (!ReadPoints(call, points, counts[line], read)) return;
      // Moves on only after ReadPoints has accepted this count, so the step is neither negative
      // nor above its limit.
      points += counts[line];
      Draw(kind, call, std::move(read));
    }
  }
  HDC GetDC() {
    Log("GetDC");
    return dc_;
  }
  void* QuickPen(DWORD colour) {
    Log("QuickPen", colour);
    // The vector owns the pen through a unique_ptr, so its growth moves the owners and not the
    // pens, and pointers handed out earlier stay valid. The pen lives as long as this state and
    // needs no release by the module.
    quick_.push_back(std::make_unique<SketchPen>(SketchPen{1, 1, colour}));
    return Hand(quick_.back().get());
  }
  void* QuickBrush(DWORD colour) {
    Log("QuickBrush", colour);
    // Owned and registered in the same way as a quick pen, and gone with this state.
    quickBrushes_.push_back(std::make_unique<SketchBrush>(SketchBrush{colour}));
    return Hand(quickBrushes_.back().get());
  }
  // Leaves two journal entries, the call as made and a marker that nothing was done for it, and
  // returns zero as the result.
  std::intptr_t NotModelled(const char* call) {
    Log(call);
    Host::Get().journal.Record("NOT MODELLED Sketchpad::", call);
    return 0;
  }
  std::intptr_t PastTheEnd(int slot) {
    Crash("the module called slot " + std::to_string(slot) +
          " of the 2016 Sketchpad, which has 26: a mode built for the 2024 Sketchpad calls "
          "whatever follows the 2016 host's table");
    return 0;
  }
  int Crashes() const { return crashes_; }
  // Takes the quick pens and brushes out of the live set before the vectors free them. Otherwise
  // their addresses would still pass as host-made after this paint.
  ~SketchpadState() {
    for (const auto& pen : quick_) LiveDrawingObjects().erase(pen.get());
    for (const auto& brush : quickBrushes_) LiveDrawingObjects().erase(brush.get());
  }

 private:
  // With no font, or one without a positive height, the display's own cell applies. Otherwise the
  // width is estimated from the height: a font 20 high is 10 wide when proportional and 12 when
  // fixed.
  std::pair<int, int> CharSize() const {
    if (font_ == nullptr || font_->height <= 0)
      return {static_cast<int>(cw_), static_cast<int>(ch_)};
    return {font_->proportional ? font_->height / 2 : font_->height * 3 / 5, font_->height};
  }
  // Counts the report as well as sending it to the host; SketchpadCrashes reads this count.
  void Fault(const std::string& what) {
    ++crashes_;
    Host::Get().WouldCrash(what);
  }
  void Crash(const std::string& what) {
    Fault("Sketchpad::" + what + ", which is no memory of the module's (the host reads it)");
  }
  // A negative length, or zero with a non-null pointer, means text up to its terminating zero;
  // otherwise exactly length characters are taken, so 3 of "Hello" gives "Hel". On failure the
  // report is made here and the result is empty, so callers just give up.
  std::optional<std::string> ReadText(const char* call, const char* text, int length) {
    std::optional<std::string> read;
    if (length < 0 || (length == 0 && text != nullptr)) {
      read = ReadableText(text);
    } else if (Readable(text, static_cast<std::size_t>(length))) {
      read = std::string(text, static_cast<std::size_t>(length));
    }
    if (!read) Crash(std::string(call) + " reads its text from " + Hex(text));
    return read;
  }
  bool ReadPoints(const char* call, const oapi::IVECTOR2* points, int count,
                  std::vector<std::pair<int, int>>& read) {
    // Tested in this order so that a negative count is refused before the cast to an unsigned
    // size.
    if (count < 0 || count > 1000000 ||
        !Readable(points, static_cast<std::size_t>(count) * sizeof *points)) {
      Crash(std::string(call) + " reads " + std::to_string(count) + " points from " + Hex(points));
      return false;
    }
    for (int i = 0; i < count; ++i)
      read.emplace_back(static_cast<int>(points[i].x), static_cast<int>(points[i].y));
    return true;
  }
  // Notes a point outside the display without stopping the drawing. On a display 300 wide and 200
  // high, (299, 199) is inside and (300, 199) is not.
  void Inside(const char* call, int x, int y) {
    if (x >= 0 && y >= 0 && x < static_cast<int>(canvas_.width) &&
        y < static_cast<int>(canvas_.height))
      return;
    // At most 16 notes are kept, so a mode drawing far off the display cannot fill the list
    // without end.
    if (canvas_.outside.size() < 16) {
      canvas_.outside.push_back(std::string(call) + " reaches " + Point(x, y) + ", outside the " +
                                std::to_string(canvas_.width) + "x" +
                                std::to_string(canvas_.height) + " display");
    }
  }
  // The points are taken by value because the origin is added to them in place. They are checked
  // against the display even when the canvas does not record.
  void Draw(Shape::Kind kind, const char* call, std::vector<std::pair<int, int>> points,
            std::optional<COLORREF> colour = std::nullopt) {
    for (auto& [x, y] : points) {
      x += originX_;
      y += originY_;
      Inside(call, x, y);
    }
    if (!canvas_.record) return;
    Shape shape;
    shape.kind = kind;
    shape.points = std::move(points);
    // A colour given by the caller always strokes; without one it takes a selected pen whose style
    // is not 0.
    shape.stroked = colour.has_value() || (pen_ != nullptr && pen_->style != 0);
    shape.pen = colour.value_or(pen_ != nullptr ? pen_->colour : 0);
    shape.penWidth = pen_ != nullptr ? pen_->width : 1;
    // Lines and polylines enclose no area, so a selected brush does not fill them.
    shape.filled = brush_ != nullptr && kind != Shape::Kind::Line && kind != Shape::Kind::Polyline;
    shape.fill = brush_ != nullptr ? brush_->colour : 0;
    canvas_.shapes.push_back(std::move(shape));
  }

  Canvas& canvas_;
  DWORD cw_;
  DWORD ch_;
  HDC dc_;
  int crashes_ = 0;
  // The host's state before each paint: the display font, the first default pen, no brush,
  // green text, transparent background.
  const SketchFont* font_ = nullptr;
  // This is the bright green pen of width 1, matching the text colour below.
  const SketchPen* pen_ = DefaultPen(0, 0, 1);
  const SketchBrush* brush_ = nullptr;
  DWORD textColour_ = RGB(0, 255, 0);
  DWORD background_ = 0;
  int alignH_ = 0;
  int alignV_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  // The current position for LineTo, in the module's coordinates before the origin is added.
  int penX_ = 0;
  int penY_ = 0;
  std::vector<std::unique_ptr<SketchPen>> quick_;
  std::vector<std::unique_ptr<SketchBrush>> quickBrushes_;
};

// The Sketchpad as the module sees it: a vtable in the release's slot order, each slot calling
// the state. The base gives slot 0, the destructor, as the module's declaration has it.
struct SketchpadSlots {
  // The state is referenced, not owned, so it must exist before the slots and stay for as long as
  // calls come in.
  explicit SketchpadSlots(SketchpadState& state) : s(state) {}
  virtual ~SketchpadSlots() = default;
  SketchpadState& s;
};

namespace {

using oapi::IVECTOR2;
// Declaring the method is what fills the slot in the vtable; #name passes the method's own name to
// the journal.
#define CORVANE_NOT_MODELLED(name) \
  virtual std::intptr_t name() { return s.NotModelled(#name); }
// Pastes the number into the method's name, giving each filler slot a distinct one, and passes the
// same number on for the report.
#define CORVANE_PAST_THE_END(slot) \
  virtual std::intptr_t Slot##slot() { return s.PastTheEnd(slot); }

// Slots 1 to 12, alike in both releases.
struct CommonSlots : SketchpadSlots {
  using SketchpadSlots::SketchpadSlots;
  // Declaration order sets the slot numbers: SetFont is 1 and Text is 12, as in the module's
  // declaration. Inserting or moving a virtual here would send the module's calls to the wrong
  // method.
  virtual void* SetFont(void* font) { return s.SetFont(font); }
  virtual void* SetPen(void* pen) { return s.SetPen(pen); }
  virtual void* SetBrush(void* brush) { return s.SetBrush(brush); }
  virtual void SetTextAlign(int h, int v) { s.SetTextAlign(h, v); }
  virtual DWORD SetTextColor(DWORD colour) { return s.SetTextColor(colour); }
  virtual DWORD SetBackgroundColor(DWORD colour) { return s.SetBackgroundColor(colour); }
  virtual void SetBackgroundMode(int mode) { s.SetBackgroundMode(mode); }
  virtual DWORD GetCharSize() { return s.GetCharSize(); }
  virtual DWORD GetTextWidth(const char* text, int length) { return s.GetTextWidth(text, length); }
  virtual void SetOrigin(int x, int y) { s.SetOrigin(x, y); }
  virtual void GetOrigin(int* x, int* y) { s.GetOrigin(x, y); }
  virtual bool Text(int x, int y, const char* text, int length) {
    return s.Text(x, y, text, length);
  }
};

// Slots 13 on of both releases: TextBox, then the ten drawing calls, then GetDC.
#define CORVANE_DRAWING_SLOTS                                                             \
  virtual bool TextBox(int x1, int y1, int x2, int y2, const char* text, int length) {    \
    return s.TextBox(x1, y1, x2, y2, text, length);                                       \
  }                                                                                       \
  virtual void Pixel(int x, int y, DWORD colour) { s.Pixel(x, y, colour); }               \
  virtual void MoveTo(int x, int y) { s.MoveTo(x, y); }                                   \
  virtual void LineTo(int x, int y) { s.LineTo(x, y); }                                   \
  virtual void Line(int x0, int y0, int x1, int y1) { s.Line(x0, y0, x1, y1); }           \
  virtual void Rectangle(int x0, int y0, int x1, int y1) { s.Rectangle(x0, y0, x1, y1); } \
  virtual void Ellipse(int x0, int y0, int x1, int y1) { s.Ellipse(x0, y0, x1, y1); }     \
  virtual void Polygon(const IVECTOR2* pt, int n) {                                       \
    s.Poly("Polygon", Shape::Kind::Polygon, pt, n);                                       \
  }                                                                                       \
  virtual void Polyline(const IVECTOR2* pt, int n) {                                      \
    s.Poly("Polyline", Shape::Kind::Polyline, pt, n);                                     \
  }                                                                                       \
  virtual void PolyPolygon(const IVECTOR2* pt, const int* n, const int lines) {           \
    s.PolyPoly("PolyPolygon", Shape::Kind::Polygon, pt, n, lines);                        \
  }                                                                                       \
  virtual void PolyPolyline(const IVECTOR2* pt, const int* n, const int lines) {          \
    s.PolyPoly("PolyPolyline", Shape::Kind::Polyline, pt, n, lines);                      \
  }                                                                                       \
  virtual HDC GetDC() { return s.GetDC(); }

// TextW takes slot 13 here, which moves TextBox to 14 and GetDC to 25. With the destructor that
// makes 1 + 12 + 1 + 12 = 26 slots, so the fillers start at 26.
struct Slots2016 : CommonSlots {
  using CommonSlots::CommonSlots;
  virtual bool TextW(int x, int y, const wchar_t* text, int length) {
    return s.TextW(x, y, text, length);
  }
  CORVANE_DRAWING_SLOTS
  // Past the 2016 table: where a 2024 mode's later slots land.
  CORVANE_PAST_THE_END(26)
  CORVANE_PAST_THE_END(27)
  CORVANE_PAST_THE_END(28)
  CORVANE_PAST_THE_END(29)
  CORVANE_PAST_THE_END(30)
  CORVANE_PAST_THE_END(31)
  CORVANE_PAST_THE_END(32)
  CORVANE_PAST_THE_END(33)
  CORVANE_PAST_THE_END(34)
  CORVANE_PAST_THE_END(35)
  CORVANE_PAST_THE_END(36)
  CORVANE_PAST_THE_END(37)
  CORVANE_PAST_THE_END(38)
  CORVANE_PAST_THE_END(39)
  CORVANE_PAST_THE_END(40)
  CORVANE_PAST_THE_END(41)
  CORVANE_PAST_THE_END(42)
  CORVANE_PAST_THE_END(43)
  CORVANE_PAST_THE_END(44)
  CORVANE_PAST_THE_END(45)
  CORVANE_PAST_THE_END(46)
  CORVANE_PAST_THE_END(47)
  CORVANE_PAST_THE_END(48)
  CORVANE_PAST_THE_END(49)
  CORVANE_PAST_THE_END(50)
  CORVANE_PAST_THE_END(51)
  CORVANE_PAST_THE_END(52)
  CORVANE_PAST_THE_END(53)
  CORVANE_PAST_THE_END(54)
  CORVANE_PAST_THE_END(55)
  CORVANE_PAST_THE_END(56)
  CORVANE_PAST_THE_END(57)
  CORVANE_PAST_THE_END(58)
  CORVANE_PAST_THE_END(59)
  CORVANE_PAST_THE_END(60)
  CORVANE_PAST_THE_END(61)
  CORVANE_PAST_THE_END(62)
  CORVANE_PAST_THE_END(63)
  CORVANE_PAST_THE_END(64)
  CORVANE_PAST_THE_END(65)
  CORVANE_PAST_THE_END(66)
  CORVANE_PAST_THE_END(67)
  CORVANE_PAST_THE_END(68)
};

// Without TextW at 13, TextBox takes that slot and GetDC takes 24. The later methods follow from
// 25, which puts QuickPen at 26, QuickBrush at 27 and TextW at 38; their order must agree with
// kLaterSlots and the cases in CallSketchpad.
struct Slots2024 : CommonSlots {
  using CommonSlots::CommonSlots;
  CORVANE_DRAWING_SLOTS
  CORVANE_NOT_MODELLED(GetRenderSurfaceSize)
  virtual void* QuickPen(DWORD colour) { return s.QuickPen(colour); }
  virtual void* QuickBrush(DWORD colour) { return s.QuickBrush(colour); }
  CORVANE_NOT_MODELLED(SetGlobalLineScale)
  CORVANE_NOT_MODELLED(SetWorldTransform)
  CORVANE_NOT_MODELLED(ViewMatrix)
  CORVANE_NOT_MODELLED(ProjectionMatrix)
  CORVANE_NOT_MODELLED(GetViewProjectionMatrix)
  CORVANE_NOT_MODELLED(SetViewMode)
  CORVANE_NOT_MODELLED(SetWorldTransform2D)
  CORVANE_NOT_MODELLED(ClipRect)
  CORVANE_NOT_MODELLED(Clipper)
  CORVANE_NOT_MODELLED(DepthEnable)
  virtual bool TextW(int x, int y, const wchar_t* text, int length) {
    return s.TextW(x, y, text, length);
  }
  CORVANE_NOT_MODELLED(DrawMeshGroup)
  CORVANE_NOT_MODELLED(CopyRect)
  CORVANE_NOT_MODELLED(StretchRect)
  CORVANE_NOT_MODELLED(RotateRect)
  CORVANE_NOT_MODELLED(ColorKey)
  CORVANE_NOT_MODELLED(TextEx)
  CORVANE_NOT_MODELLED(DrawPoly)
  CORVANE_NOT_MODELLED(Lines)
  CORVANE_NOT_MODELLED(SetViewMatrix)
  CORVANE_NOT_MODELLED(SetProjectionMatrix)
  CORVANE_NOT_MODELLED(GetColorMatrix)
  CORVANE_NOT_MODELLED(SetColorMatrix)
  CORVANE_NOT_MODELLED(SetBrightness)
  CORVANE_NOT_MODELLED(GetRenderParam)
  CORVANE_NOT_MODELLED(SetRenderParam)
  CORVANE_NOT_MODELLED(SetBlendState)
  CORVANE_NOT_MODELLED(GetWorldTransform)
  CORVANE_NOT_MODELLED(PushWorldTransform)
  CORVANE_NOT_MODELLED(PopWorldTransform)
  CORVANE_NOT_MODELLED(SetWorldScaleTransform2D)
  CORVANE_NOT_MODELLED(GradientFillRect)
  CORVANE_NOT_MODELLED(GetVersion)
  CORVANE_NOT_MODELLED(ColorFill)
  CORVANE_NOT_MODELLED(StretchRegion)
  CORVANE_NOT_MODELLED(CopyTetragon)
  CORVANE_NOT_MODELLED(FillTetragon)
  CORVANE_NOT_MODELLED(ColorCompatibility)
  CORVANE_NOT_MODELLED(Clear)
  CORVANE_NOT_MODELLED(SetClipDistance)
  CORVANE_NOT_MODELLED(SetWorldBillboard)
};

#undef CORVANE_DRAWING_SLOTS
#undef CORVANE_NOT_MODELLED
#undef CORVANE_PAST_THE_END

}  // namespace

HostSketchpad::HostSketchpad(SketchpadRelease release, Canvas& canvas, DWORD cw, DWORD ch, HDC dc)
    : state_(std::make_unique<SketchpadState>(canvas, cw, ch, dc)) {
  // The release decides only the layout of the table; both layouts forward to the same state,
  // built just before.
  if (release == SketchpadRelease::R2016) {
    slots_ = std::make_unique<Slots2016>(*state_);
  } else {
    slots_ = std::make_unique<Slots2024>(*state_);
  }
}

// Defined here because destroying the state through its unique_ptr needs the complete
// SketchpadState, whose definition is in this file.
HostSketchpad::~HostSketchpad() = default;

// The module uses this address as its Sketchpad pointer and calls through the vtable behind it. It
// is lent: the object goes away with this HostSketchpad.
void* HostSketchpad::ForModule() const { return slots_.get(); }

namespace {

// The cast is unchecked, so the pointer must be one that ForModule returned.
SketchpadState& StateOf(void* sketchpad) { return static_cast<SketchpadSlots*>(sketchpad)->s; }

// The names of the 2024 slots after GetDC that the host does not model, from slot 25 on (null
// for the modelled ones).
constexpr const char* kLaterSlots[] = {"GetRenderSurfaceSize",
                                       nullptr,
                                       nullptr,
                                       "SetGlobalLineScale",
                                       "SetWorldTransform",
                                       "ViewMatrix",
                                       "ProjectionMatrix",
                                       "GetViewProjectionMatrix",
                                       "SetViewMode",
                                       "SetWorldTransform2D",
                                       "ClipRect",
                                       "Clipper",
                                       "DepthEnable",
                                       nullptr,
                                       "DrawMeshGroup",
                                       "CopyRect",
                                       "StretchRect",
                                       "RotateRect",
                                       "ColorKey",
                                       "TextEx",
                                       "DrawPoly",
                                       "Lines",
                                       "SetViewMatrix",
                                       "SetProjectionMatrix",
                                       "GetColorMatrix",
                                       "SetColorMatrix",
                                       "SetBrightness",
                                       "GetRenderParam",
                                       "SetRenderParam",
                                       "SetBlendState",
                                       "GetWorldTransform",
                                       "PushWorldTransform",
                                       "PopWorldTransform",
                                       "SetWorldScaleTransform2D",
                                       "GradientFillRect",
                                       "GetVersion",
                                       "ColorFill",
                                       "StretchRegion",
                                       "CopyTetragon",
                                       "FillTetragon",
                                       "ColorCompatibility",
                                       "Clear",
                                       "SetClipDistance",
                                       "SetWorldBillboard"};
// The table is indexed by slot - 25, so 68 - 25 + 1 = 44 entries are needed; a name left out or
// added stops the build.
static_assert(std::size(kLaterSlots) == 68 - 25 + 1, "the 2024 Sketchpad ends at slot 68");

template <typename T>
T Arg(const std::intptr_t* args, int i) {
  // An integer becomes a pointer only through reinterpret_cast, while numbers narrow with
  // static_cast, so the choice has to be made at compile time.
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<T>(args[i]);
  } else {
    return static_cast<T>(args[i]);
  }
}

}  // namespace

// Calls the state directly, without the vtable, and numbers the slots in the 2024 order whichever
// release the object was built for: 13 is TextBox and 38 is TextW. Arguments come widened in an
// array, which must hold as many as the slot takes. Calls without a result return 0.
std::intptr_t CallSketchpad(void* sketchpad, int slot, const std::intptr_t* a) {
  SketchpadState& s = StateOf(sketchpad);
  const auto i = [a](int n) { return Arg<int>(a, n); };
  const auto text = [a](int n) { return Arg<const char*>(a, n); };
  const auto points = [a](int n) { return Arg<const oapi::IVECTOR2*>(a, n); };
  const auto result = [](auto value) { return static_cast<std::intptr_t>(value); };
  const auto address = [](void* value) { return reinterpret_cast<std::intptr_t>(value); };
  switch (slot) {
    case 1:
      return address(s.SetFont(Arg<void*>(a, 0)));
    case 2:
      return address(s.SetPen(Arg<void*>(a, 0)));
    case 3:
      return address(s.SetBrush(Arg<void*>(a, 0)));
    case 4:
      s.SetTextAlign(i(0), i(1));
      return 0;
    case 5:
      return result(s.SetTextColor(Arg<DWORD>(a, 0)));
    case 6:
      return result(s.SetBackgroundColor(Arg<DWORD>(a, 0)));
    case 7:
      s.SetBackgroundMode(i(0));
      return 0;
    case 8:
      return result(s.GetCharSize());
    case 9:
      return result(s.GetTextWidth(text(0), i(1)));
    case 10:
      s.SetOrigin(i(0), i(1));
      return 0;
    case 11:
      s.GetOrigin(Arg<int*>(a, 0), Arg<int*>(a, 1));
      return 0;
    case 12:
      return result(s.Text(i(0), i(1), text(2), i(3)));
    case 13:
      return result(s.TextBox(i(0), i(1), i(2), i(3), text(4), i(5)));
    case 14:
      s.Pixel(i(0), i(1), Arg<DWORD>(a, 2));
      return 0;
    case 15:
      s.MoveTo(i(0), i(1));
      return 0;
    case 16:
      s.LineTo(i(0), i(1));
      return 0;
    case 17:
      s.Line(i(0), i(1), i(2), i(3));
      return 0;
    case 18:
      s.Rectangle(i(0), i(1), i(2), i(3));
      return 0;
    case 19:
      s.Ellipse(i(0), i(1), i(2), i(3));
      return 0;
    case 20:
      s.Poly("Polygon", Shape::Kind::Polygon, points(0), i(1));
      return 0;
    case 21:
      s.Poly("Polyline", Shape::Kind::Polyline, points(0), i(1));
      return 0;
    case 22:
      s.PolyPoly("PolyPolygon", Shape::Kind::Polygon, points(0), Arg<const int*>(a, 1), i(2));
      return 0;
    case 23:
      s.PolyPoly("PolyPolyline", Shape::Kind::Polyline, points(0), Arg<const int*>(a, 1), i(2));
      return 0;
    case 24:
      return address(s.GetDC());
    case 26:
      return address(s.QuickPen(Arg<DWORD>(a, 0)));
    case 27:
      return address(s.QuickBrush(Arg<DWORD>(a, 0)));
    case 38:
      return result(s.TextW(i(0), i(1), Arg<const wchar_t*>(a, 2), i(3)));
    default:
      // The null names belong to slots 26, 27 and 38, which have cases of their own above and do
      // not get here. Slot 30 reads entry 5, "ViewMatrix".
      if (slot >= 25 && slot <= 68) return s.NotModelled(kLaterSlots[slot - 25]);
      return s.PastTheEnd(slot);
  }
}

void CallPastTheSketchpad(void* sketchpad, int slot) { StateOf(sketchpad).PastTheEnd(slot); }

// Counts what went through Fault, so foreign pens, fonts and brushes are included along with
// unreadable memory.
int SketchpadCrashes(const void* sketchpad) {
  return static_cast<const SketchpadSlots*>(sketchpad)->s.Crashes();
}

void SketchpadTitle(void* sketchpad, DWORD cw, const char* title) {
  Host::Get().journal.Record("MFD2::Title(", Quoted{title}, ")");
  if (sketchpad == nullptr) return;
  // The host's own Sketchpad, whatever the release: as MFD::Title, light grey at (cw/2, 0), left
  // in force.
  SketchpadState& state = StateOf(sketchpad);
  // Set through the state's own methods, so the journal also shows these calls after the title's.
  state.SetTextColor(kTitleTextColour);
  state.SetTextAlign(0, 0);
  // The length of -1 makes ReadText read to the terminating zero. A cw of 12 puts the title at x =
  // 6, and an origin the module has set still shifts it.
  if (title != nullptr) state.Text(static_cast<int>(cw / 2), 0, title, -1);
}

}  // namespace simhost

using simhost::Hand;
using simhost::Host;

oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style,
                           int orientation) {
  // A name that cannot be read is journaled as null and stored as an empty one; the font is made
  // all the same.
  const std::optional<std::string> name = simhost::ReadableText(face, 256);
  Host::Get().journal.Record("oapiCreateFont(", height, ", ", prop ? "true" : "false", ", ",
                             simhost::Quoted{name ? name->c_str() : nullptr}, ", ",
                             static_cast<int>(style), ", ", orientation, ")");
  // From here the module holds the font, and oapiReleaseFont is what deletes it.
  auto* font = Hand(new simhost::SketchFont{height, prop, name.value_or(""),
                                            static_cast<int>(style), orientation});
  return reinterpret_cast<oapi::Font*>(font);
}

oapi::Pen* oapiCreatePen(int style, int width, DWORD colour) {
  Host::Get().journal.Record("oapiCreatePen(", style, ", ", width, ", ", colour, ")");
  // A pen made with style 0 can be selected, but Draw then leaves outlines unstroked.
  return reinterpret_cast<oapi::Pen*>(Hand(new simhost::SketchPen{style, width, colour}));
}

oapi::Brush* oapiCreateBrush(DWORD colour) {
  Host::Get().journal.Record("oapiCreateBrush(", colour, ")");
  return reinterpret_cast<oapi::Brush*>(Hand(new simhost::SketchBrush{colour}));
}

namespace {
// T must be the type the object was created as, since the delete goes through it. Null is
// journaled and otherwise ignored.
template <typename T>
void GiveBack(const char* call, void* object) {
  Host& host = Host::Get();
  host.journal.Record(call, "(", simhost::HexOf{object}, ")");
  if (object == nullptr) return;
  // Erasing doubles as the check: a count of 0 means the address is unknown or was released
  // before, and nothing is deleted.
  if (simhost::LiveDrawingObjects().erase(object) == 0) {
    host.WouldCrash(std::string(call) + " got " + simhost::Hex(object) +
                    ", which the host never made or had back already");
    return;
  }
  delete static_cast<T*>(object);
}
}  // namespace

void oapiReleaseFont(oapi::Font* font) { GiveBack<simhost::SketchFont>("oapiReleaseFont", font); }
void oapiReleasePen(oapi::Pen* pen) { GiveBack<simhost::SketchPen>("oapiReleasePen", pen); }
void oapiReleaseBrush(oapi::Brush* brush) {
  GiveBack<simhost::SketchBrush>("oapiReleaseBrush", brush);
}

#if !defined(_WIN32)
// MFD2's members, the host's. (A Windows host's MFD2 is the one of its module's ABI:
// simhost/windows/msabi.)
MFD2::MFD2(DWORD width, DWORD height, VESSEL* vessel) : MFD(width, height, vessel) {}
MFD2::~MFD2() = default;
void MFD2::Redraw(HDC) {}
void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
  // The constructor leaves cw at 0 and the host writes it afterwards, so the title's position
  // depends on that having happened.
  simhost::SketchpadTitle(skp, cw, title);
}
oapi::Pen* MFD2::GetDefaultPen(DWORD colour, DWORD intensity, DWORD style) const {
  // The host keeps its pens const, while the module's interface deals in non-const opaque
  // pointers. The pen is shared by all who ask for the same values, so it is not the caller's to
  // delete.
  return reinterpret_cast<oapi::Pen*>(
      const_cast<simhost::SketchPen*>(simhost::DefaultPen(colour, intensity, style)));
}
oapi::Font* MFD2::GetDefaultFont(DWORD index) const {
  // The display height H sizes the font, so displays of equal height share one.
  return reinterpret_cast<oapi::Font*>(
      const_cast<simhost::SketchFont*>(simhost::DefaultFont(index, H)));
}
DWORD MFD2::GetDefaultColour(DWORD colour, DWORD intensity) const {
  return simhost::DefaultColour(colour, intensity);
}
#endif
