// The colours and type sizes of the rendered cockpit display and the panel around it.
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

constexpr Rgb kScreen = FromBytes(6, 14, 10);         // the display glass, cockpit-dark
constexpr Rgb kTitle = FromBytes(220, 228, 220);      // the title line
constexpr Rgb kFrame = FromBytes(90, 130, 100);       // graph frame, axes and ticks
constexpr Rgb kGrid = FromBytes(26, 46, 34);          // faint lines at the ticks
constexpr Rgb kTickLabel = FromBytes(150, 175, 155);  // numbers at the ticks
constexpr Rgb kAxisTitle = FromBytes(200, 200, 140);  // "Altitude: km" and the like
constexpr Rgb kPlotTitle = FromBytes(220, 228, 220);
// Plot colours by the index a plot was added with.
constexpr Rgb kPlotColours[] = {FromBytes(0, 255, 0), FromBytes(60, 200, 255),
                                FromBytes(255, 160, 60), FromBytes(255, 90, 200)};

constexpr Rgb kBezel = FromBytes(46, 48, 52);
constexpr Rgb kBezelEdge = FromBytes(24, 25, 28);
constexpr Rgb kButton = FromBytes(70, 73, 78);
constexpr Rgb kButtonEdge = FromBytes(110, 114, 120);
constexpr Rgb kButtonLabel = FromBytes(235, 235, 225);
constexpr Rgb kCaption = FromBytes(160, 163, 170);

// The module places its text lines 20 pixels apart: at this size a line is 14 pixels high, so
// neighbouring lines never overlap, and its 28-character readout lines fit a 256-pixel display.
constexpr double kTextPixels = 12.0;
constexpr double kGraphLabelPixels = 10.0;
constexpr double kButtonLabelPixels = 11.0;

}  // namespace theme
}  // namespace sim::render
