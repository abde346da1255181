/*
 * Measures and draws single lines of text on a cairo context, and asks fontconfig which family the
 * monospace name resolves to. UseMonospace sets the font on the context; TextWidth, LineHeight and
 * DrawTextAt then work with whatever font is selected there, so it has to come first. TextWidth
 * and DrawTextAt both pass their text through Utf8FromLatin1, which keeps a measured width equal
 * to what is drawn.
 */
#include "Text.h"

#include <fontconfig/fontconfig.h>

namespace simhost::render {

void UseMonospace(cairo_t* cr, double pixels, bool bold) {
  cairo_select_font_face(cr, kMonospaceFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, pixels);
}

// A Latin-1 byte equals its Unicode code point, so a byte from 0x80 up becomes two UTF-8 bytes:
// 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Utf8FromLatin1(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Text ends at the first NUL, as it would for cairo, which takes a C string.
    if (byte == 0) break;
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

double TextWidth(cairo_t* cr, std::string_view text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, Utf8FromLatin1(text).c_str(), &extents);
  // The advance, unlike the ink width, counts trailing spaces.
  return extents.x_advance;
}

double LineHeight(cairo_t* cr) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  return font.ascent + font.descent;
}

void SetColour(cairo_t* cr, Rgb colour) { cairo_set_source_rgb(cr, colour.r, colour.g, colour.b); }

void DrawTextAt(cairo_t* cr, double x, double y, std::string_view text, Rgb colour) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  SetColour(cr, colour);
  // cairo places text by its baseline; adding the ascent lets callers give the top of the line as
  // y.
  cairo_move_to(cr, x, y + font.ascent);
  cairo_show_text(cr, Utf8FromLatin1(text).c_str());
}

}  // namespace simhost::render

namespace simhost::render {

std::string ResolvedMonospaceFamily() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kMonospaceFamily));
  // FcFontMatch expects both substitutions to have been applied to the pattern first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    // The name points into the match, so it is copied before the match is destroyed. Without a
    // match the result stays empty.
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

void ReleaseFontCaches() {
  // cairo's font caches hold fontconfig objects, so they go before FcFini. No cairo object may
  // still be in use here.
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace simhost::render
