/*
 * Builds lines and outlines as a path of whole-pixel rectangles, which FillPixels then paints in
 * one go. Nothing shows until that fill, so shapes of one colour can be gathered first.
 */
#include "PixelLines.h"

#include <algorithm>
#include <cstdlib>

#include "Text.h"

namespace sim::render {

namespace {

// The pixels [left, right) x [top, bottom).
void AddBlock(cairo_t* cr, int left, int top, int right, int bottom) {
  cairo_rectangle(cr, left, top, right - left, bottom - top);
}

}  // namespace

void AddLine(cairo_t* cr, PixelPoint from, PixelPoint to) {
  if (from == to) return;
  if (from.x == to.x) {
    // Going up, the range shifts by one to keep the start and drop the end: y from 5 to 2 gives
    // top 3 and bottom 6, rows 3 to 5.
    const int top = from.y < to.y ? from.y : to.y + 1;
    const int bottom = from.y < to.y ? to.y : from.y + 1;
    AddBlock(cr, from.x, top, from.x + 1, bottom);
    return;
  }
  if (from.y == to.y) {
    const int left = from.x < to.x ? from.x : to.x + 1;
    const int right = from.x < to.x ? to.x : from.x + 1;
    AddBlock(cr, left, from.y, right, from.y + 1);
    return;
  }
  // Bresenham's walk from `from`, stopping one pixel short of `to`.
  const long dx = std::labs(static_cast<long>(to.x) - from.x);
  // Kept negative, so that one error term serves both axes. From (0,0) to (3,1) the walk adds
  // (0,0), (1,0) and (2,1).
  const long dy = -std::labs(static_cast<long>(to.y) - from.y);
  const int sx = from.x < to.x ? 1 : -1;
  const int sy = from.y < to.y ? 1 : -1;
  long error = dx + dy;
  int x = from.x, y = from.y;
  while (x != to.x || y != to.y) {
    AddBlock(cr, x, y, x + 1, y + 1);
    const long twice = 2 * error;
    if (twice >= dy) error += dy, x += sx;
    if (twice <= dx) error += dx, y += sy;
  }
}

void AddRectangle(cairo_t* cr, int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  AddBlock(cr, left, top, right, top + 1);
  AddBlock(cr, left, bottom - 1, right, bottom);
  AddBlock(cr, left, top, left + 1, bottom);
  AddBlock(cr, right - 1, top, right, bottom);
}

void FillPixels(cairo_t* cr, Rgb colour) {
  SetColour(cr, colour);
  // The sides of a rectangle overlap at its corners; the even-odd rule would leave those pixels
  // unpainted.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

}  // namespace sim::render
