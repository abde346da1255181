/*
 * Draws a text already laid out, restoring the context afterwards so that neither its font nor its
 * rotation reaches later drawing.
 */
#include "PlacedText.h"

#include <numbers>

#include "Text.h"

namespace sim::render {

void DrawPlaced(cairo_t* cr, const PlacedText& text) {
  cairo_save(cr);
  UseFace(cr, text.family, text.pixels);
  if (text.upright) {
    // The box's bottom left becomes the origin, so the quarter turn runs the text upwards from
    // there.
    cairo_translate(cr, text.box.left, text.box.bottom);
    cairo_rotate(cr, -std::numbers::pi / 2.0);
    DrawTextAt(cr, 0.0, 0.0, text.text, text.colour);
  } else {
    DrawTextAt(cr, text.box.left, text.box.top, text.text, text.colour);
  }
  cairo_restore(cr);
}

}  // namespace sim::render
