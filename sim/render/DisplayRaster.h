// A painted display as a picture, as the host paints it: black, with the glass cockpit's frame, the
// title line, the module's texts in their colours at their GDI positions in the display font, and
// the graphs in their bands.
#pragma once

#include "../frame/Frame.h"
#include "Surface.h"

namespace sim::render {

// `scale` picture pixels for each display pixel, the text set at that size.
Surface RenderDisplay(const frame::Frame& frame, int scale = 1);
// Draws the display onto `cr` with its top-left corner at the origin.
void PaintDisplay(cairo_t* cr, const frame::Frame& frame);

}  // namespace sim::render
