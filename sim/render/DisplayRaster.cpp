#include "DisplayRaster.h"

#include "GraphPainter.h"
#include "Text.h"
#include "TitleLine.h"

namespace sim::render {

using simhost::TextRecord;

void PaintDisplay(cairo_t* cr, const Frame& frame) {
  const double width = frame.width;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, frame.height);
  cairo_clip(cr);
  SetColour(cr, theme::kScreen);
  cairo_paint(cr);
  // Graphs first: the canvas keeps texts and plots apart, and text drawn over a graph must stay
  // readable.
  const std::vector<GraphLayout> layouts = LayOutGraphs(cr, frame);
  for (std::size_t g = 0; g < layouts.size(); ++g) PaintGraph(cr, frame.graphs[g], layouts[g]);
  if (frame.title) DrawPlaced(cr, LayOutTitle(cr, *frame.title, width));
  UseMonospace(cr, theme::kTextPixels);
  for (const TextRecord& text : frame.texts) {
    DrawTextAt(cr, text.x, text.y, text.text, FromColorref(text.colour));
  }
  cairo_restore(cr);
}

Surface RenderDisplay(const Frame& frame, int scale) {
  Surface surface =
      MakeRaster(static_cast<int>(frame.width) * scale, static_cast<int>(frame.height) * scale);
  Context cr = MakeContext(surface);
  cairo_scale(cr.get(), scale, scale);
  PaintDisplay(cr.get(), frame);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace sim::render
