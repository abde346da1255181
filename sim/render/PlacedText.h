// A text with its place, size and colour decided: what a layout hands to the painter, and what a
// test checks for overlaps.
#pragma once

#include <cairo.h>

#include <string>

#include "Rect.h"
#include "Theme.h"

namespace sim::render {

struct PlacedText {
  std::string text;
  Rect box;  // the line's box on the display: ascent to descent, first to last advance
  double pixels = 0.0;
  bool upright = false;  // read from the bottom up, as a y-axis title is
  bool onPatch = false;  // over the curves, on a dimming patch that keeps it readable
  Rgb colour{};
};

// Sets `text` in its box: for upright text the line's top faces the box's left side.
PlacedText PlaceText(cairo_t* cr, std::string text, double left, double top, double pixels,
                     Rgb colour, bool upright = false);
void DrawPlaced(cairo_t* cr, const PlacedText& text);

// Whether two boxes share any area; boxes that only touch do not.
bool Overlap(const Rect& a, const Rect& b);

}  // namespace sim::render
