/*
 * Writes a display as a PNG, starting from the host's own rendering of the frame at kScale and
 * laying the module's drawing over it. WriteDllPicture takes that drawing as a grid of pixels,
 * while WritePicture replays the shapes recorded in the display's last paint. Both finish drawing,
 * flush the surface and then hand WriteWhole a callback that encodes the PNG to the path it is
 * given.
 */
#include "Picture.h"

#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "WholeFile.h"
#include "sim/frame/Frame.h"
#include "sim/render/DisplayRaster.h"

namespace validate {

namespace {

// Picture pixels per display pixel, in each direction: a 300x200 display is drawn on a 600x400
// grid.
constexpr int kScale = 2;

// A COLORREF keeps red in its lowest byte, so 0x0000FF sets pure red.
void Colour(cairo_t* cr, COLORREF colour) {
  cairo_set_source_rgb(cr, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       ((colour >> 16) & 0xFF) / 255.0);
}

// The half-pixel shift puts points at pixel centres: a vertical line at x = 10 with width 1 then
// covers 10 to 11 exactly, instead of straddling two columns.
void Path(cairo_t* cr, const simhost::Shape& shape, bool close) {
  bool first = true;
  for (const auto& [x, y] : shape.points) {
    if (first) {
      cairo_move_to(cr, x + 0.5, y + 0.5);
    } else {
      cairo_line_to(cr, x + 0.5, y + 0.5);
    }
    first = false;
  }
  if (close) cairo_close_path(cr);
}

// The Sketchpad's shapes, in display pixels (texts are among the frame's texts already).
void DrawShapes(cairo_t* cr, const simhost::Canvas& canvas) {
  cairo_save(cr);
  cairo_scale(cr, kScale, kScale);
  cairo_set_line_width(cr, 1.0);
  for (const simhost::Shape& shape : canvas.shapes) {
    using Kind = simhost::Shape::Kind;
    // The empty check must come before front() and back(), which are undefined on an empty list.
    if (shape.kind == Kind::Text || shape.points.empty()) continue;
    const auto [x0, y0] = shape.points.front();
    const auto [x1, y1] = shape.points.back();
    switch (shape.kind) {
      case Kind::Pixel:
        Colour(cr, shape.pen);
        // Filled as a whole cell, so it takes no half-pixel shift; continue skips the shared fill
        // and stroke below.
        cairo_rectangle(cr, x0, y0, 1, 1);
        cairo_fill(cr);
        continue;
      case Kind::Rectangle:
        cairo_rectangle(cr, x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0);
        break;
      case Kind::Ellipse:
        // A unit circle is stretched to the box: corners (10,10) and (20,14) give centre
        // (15.5,12.5) and radii 5 and 2. The floor of 0.5 keeps the scale from reaching zero,
        // which cairo rejects. Restoring before the stroke keeps the pen width even, and the path
        // survives the restore.
        cairo_save(cr);
        cairo_translate(cr, (x0 + x1) / 2.0 + 0.5, (y0 + y1) / 2.0 + 0.5);
        cairo_scale(cr, std::max(0.5, (x1 - x0) / 2.0), std::max(0.5, (y1 - y0) / 2.0));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        break;
      case Kind::Polygon:
        Path(cr, shape, true);
        break;
      default:  // lines and polylines
        Path(cr, shape, false);
        break;
    }
    if (shape.filled) {
      Colour(cr, shape.fill);
      // Keeps the path, so that the outline can be stroked over the fill.
      cairo_fill_preserve(cr);
    }
    if (shape.stroked) {
      Colour(cr, shape.pen);
      cairo_set_line_width(cr, std::max(1, shape.penWidth));
      cairo_stroke(cr);
    } else {
      // Drops the path, which would otherwise be drawn again with the next shape.
      cairo_new_path(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace

bool WriteDllPicture(const sim::frame::Frame& frame, const std::vector<std::uint32_t>& pixels,
                     const std::string& path, std::string& error) {
  const std::uint32_t width = frame.width;
  const std::uint32_t height = frame.height;
  // Checked before rendering, so the loop below can index every pixel by row and column. Widening
  // to size_t keeps the product from wrapping.
  if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
      pixels.size() != std::size_t{width} * height) {
    error = "the pixels do not make a " + std::to_string(width) + "x" + std::to_string(height) +
            " display";
    return false;
  }
  sim::render::Surface surface = sim::render::RenderDisplay(frame, kScale);
  {
    sim::render::Context cr = sim::render::MakeContext(surface);
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        // Rows follow one another without padding; the mask drops the top byte, so 0xFF000000
        // counts as black.
        const COLORREF pixel = pixels[std::size_t{y} * width + x] & 0xFFFFFFu;
        if (pixel == 0) continue;  // black: what the host's drawing shows there
        // 0x00RRGGBB, where a COLORREF is 0x00BBGGRR.
        cairo_set_source_rgb(cr.get(), ((pixel >> 16) & 0xFF) / 255.0,
                             ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
        // One display pixel becomes a kScale square: pixel (3,1) fills from (6,2) to (8,4).
        cairo_rectangle(cr.get(), x * kScale, y * kScale, kScale, kScale);
        cairo_fill(cr.get());
      }
    }
  }
  cairo_surface_flush(surface.get());
  return WriteWhole(
      path,
      [&surface](const std::string& temporary) {
        // The surface is captured by reference, so the callback must run before this function
        // returns.
        return cairo_surface_write_to_png(surface.get(), temporary.c_str()) == CAIRO_STATUS_SUCCESS;
      },
      error);
}

bool WritePicture(const HostDisplay& display, const std::string& path, std::string& error) {
  const sim::frame::Frame frame = sim::frame::Capture(display);
  sim::render::Surface surface = sim::render::RenderDisplay(frame, kScale);
  {
    // The inner block releases the context, and with it the drawing, before the surface is flushed
    // and encoded.
    sim::render::Context cr = sim::render::MakeContext(surface);
    DrawShapes(cr.get(), display.lastPaint);
  }
  cairo_surface_flush(surface.get());
  return WriteWhole(
      path,
      [&surface](const std::string& temporary) {
        return cairo_surface_write_to_png(surface.get(), temporary.c_str()) == CAIRO_STATUS_SUCCESS;
      },
      error);
}

}  // namespace validate
