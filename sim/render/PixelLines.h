// Lines as GDI draws them with a solid one-pixel pen, on whole display pixels: LineTo covers the
// pixels from its start up to, not including, its end; Rectangle outlines the pixels from its
// left/top up to, not including, its right/bottom. Each pixel is a square of the path, so that at
// a picture scale of N a line is N picture pixels wide and stays sharp.
#pragma once

#include <cairo.h>

#include "GraphGeometry.h"
#include "Theme.h"

namespace sim::render {

// Adds the pixels of a GDI MoveTo(from) + LineTo(to) to the path: none when `from` == `to`.
void AddLine(cairo_t* cr, PixelPoint from, PixelPoint to);
// Adds the outline of GDI's Rectangle(left, top, right, bottom) to the path.
void AddRectangle(cairo_t* cr, int left, int top, int right, int bottom);
// Fills the path in `colour`.
void FillPixels(cairo_t* cr, Rgb colour);

}  // namespace sim::render
