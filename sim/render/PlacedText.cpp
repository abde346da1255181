#include "PlacedText.h"

#include <numbers>

#include "Text.h"

namespace sim::render {

PlacedText PlaceText(cairo_t* cr, std::string text, double left, double top, double pixels,
                     Rgb colour, bool upright) {
  UseMonospace(cr, pixels);
  const double length = TextWidth(cr, text);
  const double height = LineHeight(cr);
  PlacedText placed{std::move(text), {}, pixels, upright, false, colour};
  placed.box = upright ? Rect{left, top, left + height, top + length}
                       : Rect{left, top, left + length, top + height};
  return placed;
}

void DrawPlaced(cairo_t* cr, const PlacedText& text) {
  cairo_save(cr);
  UseMonospace(cr, text.pixels);
  if (text.onPatch) {
    cairo_set_source_rgba(cr, theme::kScreen.r, theme::kScreen.g, theme::kScreen.b, 0.6);
    cairo_rectangle(cr, text.box.left - 2.0, text.box.top, text.box.Width() + 4.0,
                    text.box.Height());
    cairo_fill(cr);
  }
  if (text.upright) {
    cairo_translate(cr, text.box.left, text.box.bottom);
    cairo_rotate(cr, -std::numbers::pi / 2.0);
    DrawTextAt(cr, 0.0, 0.0, text.text, text.colour);
  } else {
    DrawTextAt(cr, text.box.left, text.box.top, text.text, text.colour);
  }
  cairo_restore(cr);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace sim::render
