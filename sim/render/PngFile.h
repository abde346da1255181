// Writes a raster as a PNG with cairo's own writer into an output of the run, which takes its
// name only when the run commits (sim/output/): a failed write leaves no half-written picture.
#pragma once

#include <cairo.h>

#include <string>

#include "sim/output/OutputFile.h"

namespace sim::render {

// False when the picture could not be written: `file` then says why (its own write failure, or
// cairo's, such as running out of memory), and will not be committed.
bool WritePng(cairo_surface_t* surface, output::OutputFile& file);

}  // namespace sim::render
