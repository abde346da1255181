// The host's fonts for drawing on a display, by the display's height H: font 0 the display font,
// fixed pitch, h = (H*9)/200 pixels high; font 1 a proportional sans-serif (h*3)/4 high; font 2
// the same, rotated to read upwards; font 3 sans-serif h high. A height is the cell's, ascent and
// descent together, as GDI takes a font's height. DejaVu Sans Mono and DejaVu Sans stand for the
// host's "Fixed" and "Sans".
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "PlacedText.h"

namespace sim::render {

enum class HostFont { Display, Sans, SansUpwards, SansLarge };

// The cell height of `font` on a display `displayHeight` pixels high.
int FontHeight(HostFont font, std::uint32_t displayHeight);

// How a text stands on its reference point, as GDI's text alignment: the top of its cell on the
// point, and the point at its left end, its middle or its right end. For a text that reads upwards
// the "top" faces left and "left end" is its bottom.
enum class Align { Left, Centre, Right };

// `text` in `font` set at (x, y) with `align`; `cr` measures it.
PlacedText PlaceHostText(cairo_t* cr, std::string text, HostFont font, std::uint32_t displayHeight,
                         double x, double y, Align align, Rgb colour);

}  // namespace sim::render
