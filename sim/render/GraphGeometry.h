// Where the host's GraphMFD::Plot puts a graph's lines and labels, from the range and ticks the
// host stored for each axis (what SetAutoRange or SetRange left) and the display's character cell:
// the frame, the major and minor grid lines, the tick labels, the axis titles with their
// power-of-ten suffix, and the plot's segments clipped to the range box. Integer and float
// arithmetic as the host's own, so that a picture has its lines on the host's pixels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simhost/GraphArithmetic.h"

namespace sim::render {

// The frame in display pixels and the axes' scales, in pixels per unit.
struct GraphBox {
  int x0 = 0;  // left: three character cells in
  int x1 = 0;  // right: one cell from the display's edge
  int y0 = 0;  // bottom: one and a half cells above the band's bottom
  int y1 = 0;  // top: half a cell below the band's top
  float ix = 0.0f;
  float iy = 0.0f;
};

GraphBox BoxOf(int width, int charWidth, int charHeight, int top, int bottom,
               const simhost::AxisTicks& x, const simhost::AxisTicks& y);

// One grid line: its pixel along the axis (x for the x axis, y for the y axis) and, for a major
// tick, its label.
struct GridLine {
  int pixel = 0;
  std::string label;  // empty for a minor tick
};

struct AxisGrid {
  std::vector<GridLine> major;  // from tickmin up to the axis's max
  std::vector<int> minor;       // down from tickmin, then up, without the major ones
};

// The grid of one axis: `origin` is x0 (x axis, pixels grow with the value) or y0 (y axis, pixels
// shrink as the value grows), `perUnit` ix or iy. The host's loops run in float and, for a range
// whose loops would not end, never finish; here they stop where the loop variable stops moving
// or after more lines than the frame has pixels, so that a picture is drawn whatever the range.
AxisGrid GridOf(const simhost::AxisTicks& axis, int origin, float perUnit, bool upwards);

// A major tick's label: the tick times the axis's tickscale, "%0.0f".
std::string TickLabel(float tick, float tickscale);
// The axis title as the host writes it: with " x " and 1/tickscale as a C++ stream writes a
// double ("x 1000", "x 0.1", "x 1e+06") when the tickscale is not 1.
std::string AxisTitleText(const std::string& title, float tickscale);

// A plot point in display pixels, truncated as the host truncates it.
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The segment from `a` to `b` (data values) clipped to the range box and in display pixels, or
// nothing when no part of it lies in the box, or either end is not a finite number.
struct PixelSegment {
  PixelPoint from, to;
};
std::optional<PixelSegment> ClipSegment(const GraphBox& box, const simhost::AxisTicks& x,
                                        const simhost::AxisTicks& y, std::pair<float, float> a,
                                        std::pair<float, float> b);

}  // namespace sim::render
