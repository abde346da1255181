// A text with its place, face, size and colour decided: what a layout hands to the painter, and
// what a test reads back.
#pragma once

#include <cairo.h>

#include <string>

#include "Rect.h"
#include "Theme.h"

namespace sim::render {

struct PlacedText {
  std::string text;
  Rect box;  // the line's cell on the display: ascent to descent, first to last advance
  const char* family = nullptr;
  double pixels = 0.0;   // the em size
  bool upright = false;  // read from the bottom up, as a y-axis title is
  Rgb colour{};
};

void DrawPlaced(cairo_t* cr, const PlacedText& text);

}  // namespace sim::render
