// Draws one graph in its band of the display, as the host's GraphMFD does: the framed plot area
// with tick marks, numbers and faint grid lines, the plot title in its top-right corner, the y-axis
// title upright at the left, the x-axis title on the band's last line, and each plot's points
// joined in ring order.
#pragma once

#include <cairo.h>

#include "AxisScale.h"
#include "Frame.h"
#include "Rect.h"

namespace simhost::render {

struct GraphLayout {
  Rect band;      // the rows the module gave, full display width
  Rect plotArea;  // inside the frame: where the points go
  AxisScale x;
  AxisScale y;
};

// Where everything of `graph` goes on a display `width` pixels wide; `cr` measures the labels.
GraphLayout LayOutGraph(cairo_t* cr, const GraphFrame& graph, double width);
void PaintGraph(cairo_t* cr, const GraphFrame& graph, double width);

}  // namespace simhost::render
