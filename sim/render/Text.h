// Text on a cairo context in DejaVu Sans Mono or DejaVu Sans, placed by its top-left corner as GDI
// places it.
#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

#include "Theme.h"

namespace sim::render {

constexpr const char* kMonospaceFamily = "DejaVu Sans Mono";
constexpr const char* kSansFamily = "DejaVu Sans";

// Sets the face and its size (the em) in display pixels, with the same widths at every scale.
void UseFace(cairo_t* cr, const char* family, double pixels, bool bold = false);
void UseMonospace(cairo_t* cr, double pixels, bool bold = false);
// The em size at which a line of `family`, ascent and descent, is `cellHeight` pixels high.
double EmForCellHeight(cairo_t* cr, const char* family, int cellHeight);
double TextWidth(cairo_t* cr, std::string_view text);
// The height of one line in the current font: ascent plus descent.
double LineHeight(cairo_t* cr);
// Draws `text` with its top-left corner at (x, y).
void DrawTextAt(cairo_t* cr, double x, double y, std::string_view text, Rgb colour);

void SetColour(cairo_t* cr, Rgb colour);

}  // namespace sim::render

namespace sim::render {

// The family the system's font configuration gives for `family`: `family` itself when it is
// installed, some other face standing in for it when it is not.
std::string ResolvedFamily(const char* family);

// Lets go of the font caches that cairo and fontconfig keep for the whole process, so a leak
// checker at exit sees only real leaks. Call once, after the last drawing.
void ReleaseFontCaches();

}  // namespace sim::render
