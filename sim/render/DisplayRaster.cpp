#include "DisplayRaster.h"

#include <algorithm>

#include "GraphPainter.h"
#include "Text.h"

namespace simhost::render {

namespace {

constexpr double kTitleX = 5.0;
constexpr double kTitleY = 1.0;
constexpr double kSmallestTitlePixels = 8.0;

// The title line in the text size, made smaller when it would run off the display.
void PaintTitle(cairo_t* cr, const std::string& title, double width) {
  UseMonospace(cr, theme::kTextPixels);
  const double room = width - 2.0 * kTitleX;
  const double natural = TextWidth(cr, title);
  if (natural > room && natural > 0.0) {
    UseMonospace(cr, std::max(kSmallestTitlePixels, theme::kTextPixels * room / natural));
  }
  DrawTextAt(cr, kTitleX, kTitleY, title, theme::kTitle);
}

}  // namespace

void PaintDisplay(cairo_t* cr, const Frame& frame) {
  const double width = frame.width;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, frame.height);
  cairo_clip(cr);
  SetColour(cr, theme::kScreen);
  cairo_paint(cr);
  // Graphs first: the canvas keeps texts and plots apart, and text drawn over a graph must stay
  // readable.
  for (const GraphFrame& graph : frame.graphs) PaintGraph(cr, graph, width);
  if (frame.title) PaintTitle(cr, *frame.title, width);
  UseMonospace(cr, theme::kTextPixels);
  for (const TextRecord& text : frame.texts) {
    DrawTextAt(cr, text.x, text.y, text.text, FromColorref(text.colour));
  }
  cairo_restore(cr);
}

Surface RenderDisplay(const Frame& frame, int scale) {
  Surface surface = MakeRaster(static_cast<int>(frame.width) * scale,
                               static_cast<int>(frame.height) * scale);
  Context cr = MakeContext(surface);
  cairo_scale(cr.get(), scale, scale);
  PaintDisplay(cr.get(), frame);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace simhost::render
