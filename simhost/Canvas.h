// What a display draws in one paint: the device context handed to Redraw points at a Canvas.
// It keeps the GDI text calls with the colour in force, the title line and the graph plots, in
// drawing order, for tests to read and for renderers to turn into pictures. (On Windows the
// device context is a real GDI one, and the canvas keeps the pixels GDI drew; PaintTarget.h.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../module/host/Win32.h"

namespace simhost {

constexpr COLORREF kDefaultTextColour = 0;  // GDI's default: black
constexpr COLORREF kTitleTextColour =
    0x00E0E0E0;  // what the host's MFD::Title leaves in force: light grey

struct TextRecord {
  int x = 0;
  int y = 0;
  COLORREF colour = 0;
  std::string text;
  bool operator==(const TextRecord&) const = default;
};

struct PlotCall {
  int graph = 0;
  int top = 0;
  int bottom = 0;
  std::optional<std::string> title;  // null when none was given
};

// One drawing call of a paint through a Sketchpad, in display pixels (the origin applied), with the
// pen and brush then in force.
struct Shape {
  enum class Kind { Pixel, Line, Rectangle, Ellipse, Polygon, Polyline, Text };
  Kind kind = Kind::Line;
  std::vector<std::pair<int, int>> points;  // a rectangle or ellipse: its two corners
  bool stroked = true;                      // false under the null pen
  COLORREF pen = 0;
  int penWidth = 1;
  bool filled = false;  // false under the null brush
  COLORREF fill = 0;
  std::string text;    // Text: the text, drawn in `pen` (the text colour)
  int fontHeight = 0;  // Text: the font's height in pixels
};

struct Canvas {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Off: the calls still change the colour in force, but nothing is kept (and nothing allocated).
  bool record = true;
  COLORREF textColour = kDefaultTextColour;  // in force; after a paint, as the paint left it
  std::optional<std::string> title;
  std::vector<TextRecord> texts;
  std::vector<PlotCall> plots;
  // A Sketchpad paint's drawing, and the calls of it that reached outside the display (the host
  // clips them: the pilot sees them cut off).
  std::vector<Shape> shapes;
  std::vector<std::string> outside;

#if defined(_WIN32)
  // What GDI left in the display's DIB section: one 0x00RRGGBB word per pixel, rows from the top.
  // The module's text goes there, not into `texts`, since its SetTextColor and TextOutA are the
  // system's.
  std::vector<std::uint32_t> pixels;
  // The canvas of the paint in progress on `hdc`, a real GDI device context; null for any other.
  static Canvas* From(HDC hdc);
#else
  HDC Hdc() { return reinterpret_cast<HDC>(this); }
  static Canvas* From(HDC hdc) { return reinterpret_cast<Canvas*>(hdc); }
#endif

  // Empty again for the next paint of the same display. The texts' storage is kept for that
  // paint's texts (AddText), so that painting again allocates nothing for them.
  void Reset(std::uint32_t newWidth, std::uint32_t newHeight, bool keep) {
    width = newWidth;
    height = newHeight;
    record = keep;
    textColour = kDefaultTextColour;
    title.reset();
    for (TextRecord& text : texts) spareTexts_.push_back(std::move(text));
    texts.clear();
    plots.clear();
    shapes.clear();
    outside.clear();
#if defined(_WIN32)
    pixels.clear();
#endif
  }
  void AddText(int x, int y, std::string_view text) {
    if (spareTexts_.empty()) {
      texts.push_back({x, y, textColour, std::string(text)});
      return;
    }
    texts.push_back(std::move(spareTexts_.back()));
    spareTexts_.pop_back();
    TextRecord& added = texts.back();
    added.x = x;
    added.y = y;
    added.colour = textColour;
    added.text.assign(text);
  }

  // True when nothing at all was drawn.
  bool Empty() const {
    bool empty = !title && texts.empty() && plots.empty() && shapes.empty();
#if defined(_WIN32)
    for (std::uint32_t pixel : pixels) empty = empty && pixel == 0;
#endif
    return empty;
  }

 private:
  std::vector<TextRecord> spareTexts_;
};

}  // namespace simhost
