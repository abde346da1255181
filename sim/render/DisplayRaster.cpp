#include "DisplayRaster.h"

#include "GraphPainter.h"
#include "HostFonts.h"
#include "PixelLines.h"
#include "Text.h"
#include "TitleLine.h"

namespace sim::render {

using simhost::TextRecord;

void PaintDisplay(cairo_t* cr, const frame::Frame& frame) {
  const int width = static_cast<int>(frame.width);
  const int height = static_cast<int>(frame.height);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  // What the host does before each paint: black, and in the glass cockpit a frame round it all.
  SetColour(cr, theme::kScreen);
  cairo_paint(cr);
  AddRectangle(cr, 0, 0, width, height);
  FillPixels(cr, theme::kPens[theme::kGlassFramePen]);
  // Then the module's paint in its own order: the title, its texts, the graphs.
  if (frame.title) DrawPlaced(cr, LayOutTitle(cr, *frame.title, frame));
  for (const TextRecord& text : frame.texts) {
    DrawPlaced(cr, PlaceHostText(cr, text.text, HostFont::Display, frame.height, text.x, text.y,
                                 Align::Left, FromColorref(text.colour)));
  }
  for (const GraphLayout& layout : LayOutGraphs(cr, frame)) PaintGraph(cr, layout);
  cairo_restore(cr);
}

Surface RenderDisplay(const frame::Frame& frame, int scale) {
  Surface surface =
      MakeRaster(static_cast<int>(frame.width) * scale, static_cast<int>(frame.height) * scale);
  Context cr = MakeContext(surface);
  cairo_scale(cr.get(), scale, scale);
  PaintDisplay(cr.get(), frame);
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace sim::render
