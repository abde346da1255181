// The host's colours on a display, and those of the panel around it.
#pragma once

#include <cstdint>

namespace sim::render {

struct Rgb {
  double r, g, b;  // 0 to 1
};

constexpr Rgb FromBytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
// A Windows COLORREF: red in the low byte, then green, then blue.
constexpr Rgb FromColorref(std::uint32_t c) {
  return FromBytes(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                   static_cast<int>((c >> 16) & 0xFF));
}

namespace theme {

constexpr Rgb kScreen = FromBytes(0, 0, 0);       // the host fills a display with black
constexpr Rgb kTitle = FromBytes(224, 224, 224);  // MFD::Title's colour
constexpr Rgb kTickLabel = FromBytes(0, 160, 0);  // GraphMFD's labels and axis titles
constexpr Rgb kPlotTitle = FromBytes(0, 255, 0);  // GraphMFD's plot title
// The host's pens 0 to 5, solid and one pixel wide.
constexpr Rgb kPens[] = {FromBytes(0, 255, 0),   FromBytes(0, 255, 0), FromBytes(0, 128, 0),
                         FromBytes(128, 128, 0), FromBytes(64, 64, 0), FromBytes(128, 128, 128)};
constexpr int kGlassFramePen = 0;  // round the whole display in the glass cockpit
constexpr int kFramePen = 2;       // a graph's frame
constexpr int kMajorGridPen = 3;
constexpr int kMinorGridPen = 4;

constexpr Rgb kBezel = FromBytes(46, 48, 52);
constexpr Rgb kBezelEdge = FromBytes(24, 25, 28);
constexpr Rgb kButton = FromBytes(70, 73, 78);
constexpr Rgb kButtonEdge = FromBytes(110, 114, 120);
constexpr Rgb kButtonLabel = FromBytes(235, 235, 225);
constexpr Rgb kCaption = FromBytes(160, 163, 170);

constexpr double kButtonLabelPixels = 11.0;

}  // namespace theme
}  // namespace sim::render
