/*
 * Turns a display's last paint into a Frame that can be compared with another. Capture copies what
 * the canvas recorded, then looks up each plot call's graph by index for its axes and has
 * RingOrder read the points out of the plot's buffers. Comparing two frames reaches AxisRecord's
 * own operator through the defaulted ones in the header.
 */
#include "Frame.h"

#include <bit>
#include <cstdint>

#include "simhost/HostAccess.h"

namespace sim::frame {

using simhost::Canvas;
using simhost::GraphRecord;
using simhost::PlotCall;
using simhost::PlotRecord;

namespace {

// Orbiter's displays have six buttons down each side: 0 to 5 on the left, 6 to 11 on the right.
constexpr int kPanelButtons = 12;

}  // namespace

bool AxisRecord::operator==(const AxisRecord& other) const {
  const simhost::AxisTicks& a = ticks;
  const simhost::AxisTicks& b = other.ticks;
  // Bit for bit, so that a NaN range compares equal to itself and a change shows.
  const auto same = [](float u, float v) {
    // Unlike a plain float comparison, this also tells 0.0f from -0.0f.
    return std::bit_cast<std::uint32_t>(u) == std::bit_cast<std::uint32_t>(v);
  };
  return same(a.min, b.min) && same(a.max, b.max) && same(a.scale, b.scale) &&
         same(a.dtick, b.dtick) && same(a.tickmin, b.tickmin) && a.minorTicks == b.minorTicks;
}

AxisRecord AxisFrom(float min, float max) {
  AxisRecord axis;
  // A true result means that no ticks came of this range, hence the second call with [0, 1].
  if (simhost::ComputeTicks(min, max, axis.ticks)) simhost::ComputeTicks(0.0f, 1.0f, axis.ticks);
  return axis;
}

std::vector<std::pair<float, float>> RingOrder(const PlotRecord& plot) {
  std::vector<std::pair<float, float>> points;
  if (plot.x == nullptr || plot.y == nullptr || plot.count <= 0) return points;
  const int n = plot.count;
  // The second remainder brings a negative start into 0 to n - 1: with n = 4 and a start of -1, -1
  // % 4 is -1, adding 4 gives 3, and the points come out as 3, 0, 1, 2.
  const int start = plot.ringStart != nullptr ? ((*plot.ringStart % n) + n) % n : 0;
  points.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int at = (start + i) % n;
    points.emplace_back(plot.x[at], plot.y[at]);
  }
  return points;
}

Frame Capture(const HostDisplay& display) {
  const Canvas& canvas = display.lastPaint;
  Frame frame;
  frame.width = display.width;
  frame.height = display.height;
  if (display.object != nullptr) {
    frame.charWidth = static_cast<int>(HostAccess::CharWidth(*display.object));
    frame.charHeight = static_cast<int>(HostAccess::CharHeight(*display.object));
  }
  frame.title = canvas.title;
  frame.texts = canvas.texts;
  for (const PlotCall& call : canvas.plots) {
    GraphFrame graph;
    graph.graph = call.graph;
    graph.top = call.top;
    graph.bottom = call.bottom;
    graph.title = call.title;
    // A call whose index has no graph record still yields an entry, with default axes and no
    // plots, so frame.graphs matches canvas.plots one to one.
    if (display.graphs != nullptr && call.graph >= 0 &&
        static_cast<std::size_t>(call.graph) < display.graphs->graphs.size()) {
      const GraphRecord& record = display.graphs->graphs[static_cast<std::size_t>(call.graph)];
      for (int axis = 0; axis < 2; ++axis) {
        graph.axisTitle[axis] = record.axisTitle[axis];
        graph.axes[axis].ticks = record.ticks[axis];
        graph.autoRange[axis] = record.autoRangeSet[axis];
        if (record.rangeSet[axis])
          graph.fixedRange[axis] = {record.ticks[axis].min, record.ticks[axis].max};
      }
      for (const PlotRecord& plot : record.plots)
        graph.plots.push_back({plot.colour, RingOrder(plot)});
    }
    frame.graphs.push_back(std::move(graph));
  }
  if (display.object != nullptr) {
    for (int bt = 0; bt < kPanelButtons; ++bt) {
      const char* label = display.object->ButtonLabel(bt);
      // A null label is stored as nullopt rather than skipped, which keeps each index equal to its
      // button number.
      frame.buttonLabels.push_back(label != nullptr ? std::optional<std::string>(label)
                                                    : std::nullopt);
    }
  }
  return frame;
}

}  // namespace sim::frame
