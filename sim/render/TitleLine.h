// The display's title line, as the host's MFD::Title sets it: at the top left, in the text size,
// made smaller when it would run off the display.
#pragma once

#include <cairo.h>

#include <string>

#include "PlacedText.h"

namespace sim::render {

PlacedText LayOutTitle(cairo_t* cr, const std::string& title, double width);

}  // namespace sim::render
