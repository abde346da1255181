#include "TitleLine.h"

#include "HostFonts.h"

namespace sim::render {

PlacedText LayOutTitle(cairo_t* cr, const std::string& title, const frame::Frame& frame) {
  const int left = frame.charWidth / 2;  // half a cell, in the host's integers
  return PlaceHostText(cr, title, HostFont::Display, frame.height, left, 0, Align::Left,
                       theme::kTitle);
}

}  // namespace sim::render
