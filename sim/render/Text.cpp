/*
 * Selects fonts, measures and draws text through cairo's toy text calls, and asks fontconfig which
 * family really stands behind a name. The measuring and drawing functions use whatever font the
 * context has at the time, so UseFace or UseMonospace must come first. Text passes through
 * TextAsUtf8 both when measured and when drawn, so the two agree.
 */
#include "Text.h"

#include <fontconfig/fontconfig.h>

#include "../frame/Utf8Text.h"

namespace sim::render {

void UseMonospace(cairo_t* cr, double pixels, bool bold) {
  UseFace(cr, kMonospaceFamily, pixels, bold);
}

// Measures the face at an em of 1 and divides: a cell of 1.25 there and a cellHeight of 20 give an
// em of 16. The context is left with that 1-pixel font, so the caller must set its face again
// before drawing.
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

// Uses the advance, not the inked width, so spaces at the ends count.
double TextWidth(cairo_t* cr, std::string_view text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, frame::TextAsUtf8(text).c_str(), &extents);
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
  // cairo places text by its baseline, hence the ascent added to the top edge.
  cairo_move_to(cr, x, y + font.ascent);
  cairo_show_text(cr, frame::TextAsUtf8(text).c_str());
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
    // The name belongs to the match, so it is copied before the match is destroyed.
    resolved = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return resolved;
}

// cairo goes first, because its cached fonts still hold fontconfig objects.
void ReleaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace sim::render
