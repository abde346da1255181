// One paint of a display as the host saw it, captured right after Redraw: what the canvas
// recorded, the character cell the host wrote into the display, and for every graph drawn, its
// titles, auto-range flags or set ranges, each axis's range and ticks as the host stored them,
// and the points read through the module's pointers at that moment (the buffers change with the
// next sample). The pictures, the transcript and the live window all work from this, never from
// the live buffers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simhost/Canvas.h"
#include "simhost/Displays.h"
#include "simhost/GraphArithmetic.h"

namespace sim::frame {

using simhost::PlotRecord;
using simhost::TextRecord;

struct PlotPoints {
  int colour = 0;
  std::vector<std::pair<float, float>> points;  // (x, y) in ring order from the ring start
  bool operator==(const PlotPoints&) const = default;
};

// An axis's range and ticks as the host's SetAutoRange or SetRange left them, compared field by
// field.
struct AxisRecord {
  simhost::AxisTicks ticks;
  bool operator==(const AxisRecord& other) const;
};
// The ticks of an axis from `min` to `max` as the host computes them (a range whose scale loop
// would not end leaves the ticks of [0, 1]).
AxisRecord AxisFrom(float min, float max);

struct GraphFrame {
  int graph = 0;
  int top = 0;
  int bottom = 0;
  std::optional<std::string> title;
  std::string axisTitle[2];  // x, y
  bool autoRange[2] = {false, false};
  // The range the module set with SetRange, per axis; none where it asked for auto-range.
  std::optional<std::pair<double, double>> fixedRange[2];
  // What the host draws the axes by; a graph starts at [-1, 1] on both.
  AxisRecord axes[2] = {AxisFrom(-1.0f, 1.0f), AxisFrom(-1.0f, 1.0f)};
  std::vector<PlotPoints> plots;
  bool operator==(const GraphFrame&) const = default;
};

struct Frame {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The character cell of the display font, as the host wrote it into the display object.
  int charWidth = 0;
  int charHeight = 0;
  std::optional<std::string> title;
  std::vector<TextRecord> texts;
  std::vector<GraphFrame> graphs;                        // in drawing order
  std::vector<std::optional<std::string>> buttonLabels;  // index = button number
  // Every field compared, so that a field added later is compared too.
  bool operator==(const Frame&) const = default;
};

// The points of a plot in ring order: `count` points starting at `*ringStart`, wrapping.
std::vector<std::pair<float, float>> RingOrder(const PlotRecord& plot);

// Captures the last paint of `display`. Asks the display object for its button labels, as the
// host does when it draws the panel around a display.
Frame Capture(const HostDisplay& display);

}  // namespace sim::frame
