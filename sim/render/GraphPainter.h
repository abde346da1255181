// Draws the graphs of one paint in their bands of the display, as the host's GraphMFD does: the
// framed plot area with tick marks, numbers and faint grid lines, the plot title in its top-right
// corner, the y-axis title upright at the left, the x-axis title on the band's last line, and each
// plot's points joined in ring order. Tick numbers stay short: where they would not, the axis title
// says the power of ten they count in ("Pres: N/m2 x 10000", ticks 0 to 15).
//
// The layout is worked out before anything is drawn, and every text's box with it: the graph's
// texts keep clear of each other and of the display's title line, and stay on the display.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "AxisScale.h"
#include "Frame.h"
#include "PlacedText.h"
#include "Rect.h"

namespace sim::render {

struct GraphLayout {
  Rect band;      // the rows the module gave, full display width
  Rect plotArea;  // inside the frame: where the points go
  AxisScale x;
  AxisScale y;
  std::vector<PlacedText> texts;  // tick labels, axis titles and the plot title
};

// Lays out every graph of `frame`, in drawing order. Graphs drawn in one paint share the plot
// area's left and right edges, so that stacked plots line up. `cr` measures the texts.
std::vector<GraphLayout> LayOutGraphs(cairo_t* cr, const Frame& frame);
void PaintGraph(cairo_t* cr, const GraphFrame& graph, const GraphLayout& layout);

}  // namespace sim::render
