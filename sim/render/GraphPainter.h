// Draws the graphs of one paint as the host's GraphMFD::Plot draws them: the olive grid lines of
// the major and minor ticks across the whole frame, the tick labels under the frame and left of
// it, the axis titles with their power-of-ten suffix (the y title reading upwards at the display's
// left edge), the dark-green frame, each plot's segments in its pen, clipped to the range box, and
// the plot title inside the frame's top edge.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "../frame/Frame.h"
#include "GraphGeometry.h"
#include "PlacedText.h"

namespace sim::render {

struct PlotLines {
  int pen = 1;
  std::vector<PixelSegment> segments;  // non-empty ones, in ring order
};

struct GraphLayout {
  GraphBox box;
  AxisGrid x;
  AxisGrid y;
  // The x tick labels, the x title, the y tick labels, the y title, then the plot title: each
  // that the graph has, in the host's order.
  std::vector<PlacedText> texts;
  std::vector<PlotLines> plots;
};

// Lays out every graph of `frame`, in drawing order. `cr` measures the texts.
std::vector<GraphLayout> LayOutGraphs(cairo_t* cr, const frame::Frame& frame);
void PaintGraph(cairo_t* cr, const GraphLayout& layout);

}  // namespace sim::render
