#include "GraphGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sim::render {

namespace {

// More lines than a frame on any display can show: where the host's loop would run on for ever,
// the picture stops here.
constexpr int kMostLines = 4096;
// Pixel offsets beyond this are far off any display; the host's (int) of them is not defined.
constexpr float kFarOff = 1.0e6f;

// The host's (int) of an offset from the frame's edge, when it is a number the conversion keeps.
std::optional<int> Truncated(float offset) {
  if (!(std::fabs(offset) < kFarOff)) return std::nullopt;
  return static_cast<int>(offset);
}

std::optional<int> TickPixel(const simhost::AxisTicks& axis, int origin, float perUnit,
                             bool upwards, float f) {
  // In float up to the product; the 0.5 is a double, as in the host's expression.
  const double offset = (f - axis.min) * perUnit + 0.5;
  if (!(std::fabs(offset) < kFarOff)) return std::nullopt;
  const int pixels = static_cast<int>(offset);
  return upwards ? origin + pixels : origin - pixels;
}

}  // namespace

GraphBox BoxOf(int width, int charWidth, int charHeight, int top, int bottom,
               const simhost::AxisTicks& x, const simhost::AxisTicks& y) {
  GraphBox box;
  box.x0 = 3 * charWidth;
  box.x1 = width - charWidth;
  box.y0 = bottom - (3 * charHeight) / 2;
  box.y1 = top + charHeight / 2;
  box.ix = static_cast<float>(box.x1 - box.x0) / (x.max - x.min);
  box.iy = static_cast<float>(box.y0 - box.y1) / (y.max - y.min);
  return box;
}

AxisGrid GridOf(const simhost::AxisTicks& axis, int origin, float perUnit, bool upwards) {
  AxisGrid grid;
  int turns = 0;
  for (float f = axis.tickmin; f <= axis.max && turns < kMostLines; f += axis.dtick, ++turns) {
    if (const auto pixel = TickPixel(axis, origin, perUnit, upwards, f))
      grid.major.push_back({*pixel, TickLabel(f, axis.scale)});
    if (f + axis.dtick == f) break;  // the host's loop would not end here
  }
  if (axis.minorTicks <= 1) return grid;
  const float step = axis.dtick / static_cast<float>(axis.minorTicks);
  for (int direction : {-1, 1}) {
    int i = 0;
    for (float f = axis.tickmin; (direction < 0 ? f > axis.min : f < axis.max) && i < kMostLines;
         ++i) {
      if (i % axis.minorTicks != 0) {
        if (const auto pixel = TickPixel(axis, origin, perUnit, upwards, f))
          grid.minor.push_back(*pixel);
      }
      const float next = direction < 0 ? f - step : f + step;
      if (next == f) break;
      f = next;
    }
  }
  return grid;
}

std::string TickLabel(float tick, float tickscale) {
  char text[64];  // "%0.0f" of a float has at most 39 digits and a sign
  std::snprintf(text, sizeof text, "%0.0f", static_cast<double>(tick * tickscale));
  return text;
}

std::string AxisTitleText(const std::string& title, float tickscale) {
  if (tickscale == 1.0f) return title;
  std::ostringstream text;
  text << title << " x " << 1.0 / tickscale;
  return text.str();
}

std::optional<PixelSegment> ClipSegment(const GraphBox& box, const simhost::AxisTicks& x,
                                        const simhost::AxisTicks& y, std::pair<float, float> a,
                                        std::pair<float, float> b) {
  const double ax = a.first, ay = a.second, bx = b.first, by = b.second;
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
    return std::nullopt;
  const double left = std::min(x.min, x.max), right = std::max(x.min, x.max);
  const double low = std::min(y.min, y.max), high = std::max(y.min, y.max);
  if (!(left <= right) || !(low <= high)) return std::nullopt;  // a NaN range
  // Liang-Barsky: the part of a + t(b - a), t in [0, 1], inside the box.
  const double dx = bx - ax, dy = by - ay;
  double enter = 0.0, leave = 1.0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {ax - left, right - ax, ay - low, high - ay};
  for (int edge = 0; edge < 4; ++edge) {
    if (p[edge] == 0.0) {
      if (q[edge] < 0.0) return std::nullopt;  // parallel to this edge and outside it
      continue;
    }
    const double t = q[edge] / p[edge];
    if (p[edge] < 0.0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return std::nullopt;
  }
  const auto at = [&](double t) -> std::optional<PixelPoint> {
    // The ends as floats again, then the host's float arithmetic and truncation.
    // A cut end is kept on the box's edge when rounding to float would carry it past.
    const float px = t == 0.0   ? a.first
                     : t == 1.0 ? b.first
                                : static_cast<float>(std::clamp(ax + t * dx, left, right));
    const float py = t == 0.0   ? a.second
                     : t == 1.0 ? b.second
                                : static_cast<float>(std::clamp(ay + t * dy, low, high));
    const auto ox = Truncated((px - x.min) * box.ix);
    const auto oy = Truncated((py - y.min) * box.iy);
    if (!ox || !oy) return std::nullopt;
    return PixelPoint{box.x0 + *ox, box.y0 - *oy};
  };
  const auto from = at(enter);
  const auto to = at(leave);
  if (!from || !to) return std::nullopt;
  return PixelSegment{*from, *to};
}

}  // namespace sim::render
