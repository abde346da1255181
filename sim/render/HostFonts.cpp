/*
 * Turns a font choice and a display height into a placed text: the cell height is converted to an
 * em size for the face, the text is measured in it, and its box is built round the reference
 * point.
 */
#include "HostFonts.h"

#include "Text.h"

namespace sim::render {

int FontHeight(HostFont font, std::uint32_t displayHeight) {
  // Multiplied before dividing, in integers: a height of 480 gives 4320 / 200 = 21, and the sans
  // fonts (21 * 3) / 4 = 15.
  const int h = static_cast<int>(displayHeight * 9 / 200);
  switch (font) {
    case HostFont::Sans:
    case HostFont::SansUpwards:
      return (h * 3) / 4;
    case HostFont::Display:
    case HostFont::SansLarge:
      return h;
  }
  return h;
}

PlacedText PlaceHostText(cairo_t* cr, std::string text, HostFont font, std::uint32_t displayHeight,
                         double x, double y, Align align, Rgb colour) {
  const char* family = font == HostFont::Display ? kMonospaceFamily : kSansFamily;
  const double size = EmForCellHeight(cr, family, FontHeight(font, displayHeight));
  // Has to precede the two measurements, which read the font set on `cr`.
  UseFace(cr, family, size);
  const double length = TextWidth(cr, text);
  const double height = LineHeight(cr);
  const double before = align == Align::Left ? 0.0 : align == Align::Centre ? length / 2.0 : length;
  PlacedText placed{std::move(text), {}, family, size, font == HostFont::SansUpwards, colour};
  // Reading upwards, the text runs from (x, y + before) up; its cell's top is at x.
  placed.box = placed.upright ? Rect{x, y + before - length, x + height, y + before}
                              : Rect{x - before, y, x - before + length, y + height};
  return placed;
}

}  // namespace sim::render
