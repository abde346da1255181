// Writes a raster as a PNG with cairo's own writer: first to a temporary file beside the target,
// then renamed over it, so a failed write leaves no half-written picture.
#pragma once

#include <cairo.h>

#include <string>

namespace simhost::render {

// Empty on success; otherwise what went wrong, naming the file.
std::string WritePng(cairo_surface_t* surface, const std::string& path);

}  // namespace simhost::render
