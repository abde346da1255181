#include "TitleLine.h"

#include <algorithm>

#include "Text.h"

namespace sim::render {

namespace {

constexpr double kTitleX = 5.0;
constexpr double kTitleY = 1.0;
constexpr double kSmallestTitlePixels = 8.0;

}  // namespace

PlacedText LayOutTitle(cairo_t* cr, const std::string& title, double width) {
  UseMonospace(cr, theme::kTextPixels);
  const double room = width - 2.0 * kTitleX;
  const double natural = TextWidth(cr, title);
  double pixels = theme::kTextPixels;
  if (natural > room && natural > 0.0) {
    pixels = std::max(kSmallestTitlePixels, theme::kTextPixels * room / natural);
  }
  return PlaceText(cr, title, kTitleX, kTitleY, pixels, theme::kTitle);
}

}  // namespace sim::render
