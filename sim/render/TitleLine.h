// The display's title line, as the host's MFD::Title draws it: at (cw/2, 0) in the display font,
// light grey.
#pragma once

#include <cairo.h>

#include <string>

#include "../frame/Frame.h"
#include "PlacedText.h"

namespace sim::render {

PlacedText LayOutTitle(cairo_t* cr, const std::string& title, const frame::Frame& frame);

}  // namespace sim::render
