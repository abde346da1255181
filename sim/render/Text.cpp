#include "Text.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>

namespace sim::render {

void UseMonospace(cairo_t* cr, double pixels, bool bold) {
  UseFace(cr, kMonospaceFamily, pixels, bold);
}

double EmForCellHeight(cairo_t* cr, const char* family, int cellHeight) {
  UseFace(cr, family, 1.0);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double cell = font.ascent + font.descent;
  return cell > 0.0 ? cellHeight / cell : cellHeight;
}

void UseFace(cairo_t* cr, const char* family, double pixels, bool bold) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, pixels);
  // Advances are not rounded to whole picture pixels, so that a text is as wide, in display
  // pixels, at every scale, and a layout measured at one scale holds at all of them.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

namespace {

// The length of the well-formed UTF-8 sequence that starts `text`, or 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t low = 0;  // the smallest code point of that length: shorter forms are malformed
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, low = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, low = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, low = 0x10000;
  if (length == 0 || text.size() < length) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code >= low && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string TextAsUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) break;
    if (byte < 0x80) {
      utf8.push_back(text[i++]);
    } else if (const std::size_t length = Utf8SequenceLength(text.substr(i))) {
      utf8.append(text.substr(i, length));
      i += length;
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      ++i;
    }
  }
  return utf8;
}

double TextWidth(cairo_t* cr, std::string_view text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, TextAsUtf8(text).c_str(), &extents);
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
  cairo_move_to(cr, x, y + font.ascent);
  cairo_show_text(cr, TextAsUtf8(text).c_str());
}

}  // namespace sim::render

namespace sim::render {

std::string ResolvedFamily(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string resolved;
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    resolved = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return resolved;
}

void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace sim::render
