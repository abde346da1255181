// Owning handles for cairo's surfaces and contexts.
#pragma once

#include <cairo.h>

#include <memory>

namespace sim::render {

// unique_ptr skips this for a null handle.
struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

// cairo reports a failed creation through the surface's status, not by a null pointer.
inline Surface MakeRaster(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}
// The context holds its own reference to the surface, so it may outlive the handle.
inline Context MakeContext(const Surface& surface) { return Context(cairo_create(surface.get())); }

}  // namespace sim::render
