/*
 * Draws a display in its surround: bezel, rim, two columns of labelled buttons, a caption, and the
 * display itself in the glass. Both public functions start from one layout in display pixels.
 * RenderPanel draws it under a cairo scale while LayOutPanel multiplies its numbers, so the
 * rectangles of the one match the picture of the other when both are given the same scale.
 */
#include "Panel.h"

#include <numbers>

#include "DisplayRaster.h"
#include "Text.h"

namespace sim::render {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSide = 64;  // bezel left and right of the glass, where the buttons sit
constexpr int kTop = 14;
constexpr int kBottom = 26;  // room for the caption
constexpr int kButtonsPerSide = 6;
// Has to stay below kSide: 46 of 64 leaves 9 pixels on either side of a button.
constexpr double kButtonWidth = 46.0;
constexpr double kButtonHeight = 20.0;

void RoundedRect(cairo_t* cr, const Rect& r, double radius) {
  // Keeps cairo from drawing a line from an earlier current point to the first arc. The straight
  // sides need no calls: each arc is joined to the end of the one before, and closing the path
  // adds the last side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.right - radius, r.top + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0, kPi / 2);
  cairo_arc(cr, r.left + radius, r.bottom - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, r.left + radius, r.top + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void PaintButton(cairo_t* cr, const Rect& r, const std::optional<std::string>& label) {
  RoundedRect(cr, r, 3.0);
  SetColour(cr, theme::kButton);
  // Keeps the path, which the stroke below needs for the edge.
  cairo_fill_preserve(cr);
  SetColour(cr, theme::kButtonEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  if (!label) return;
  // Set before measuring, since the centring below depends on the width and line height of this
  // font.
  UseMonospace(cr, theme::kButtonLabelPixels, true);
  const double x = (r.left + r.right - TextWidth(cr, *label)) / 2.0;
  const double y = (r.top + r.bottom - LineHeight(cr)) / 2.0;
  DrawTextAt(cr, x, y, *label, theme::kButtonLabel);
}

}  // namespace

namespace {

// The panel in the display's own pixel units; drawing scales it as a whole.
PanelLayout LayOutAtDisplaySize(std::uint32_t displayWidth, std::uint32_t displayHeight) {
  PanelLayout layout;
  const double w = displayWidth;
  const double h = displayHeight;
  layout.width = static_cast<int>(displayWidth) + 2 * kSide;
  layout.height = static_cast<int>(displayHeight) + kTop + kBottom;
  layout.glass = {static_cast<double>(kSide), static_cast<double>(kTop), kSide + w, kTop + h};
  // The order is the button's index: 0 to 5 down the left side, then 6 to 11 down the right.
  // RenderPanel looks up labels by the same index, so changing the loops would move the labels.
  for (int side = 0; side < 2; ++side) {
    const double centreX = side == 0 ? kSide / 2.0 : kSide + w + kSide / 2.0;
    for (int i = 0; i < kButtonsPerSide; ++i) {
      // Divides the height into one more part than there are buttons, so the column is centred on
      // the glass: with h = 280 the centres are 40 apart, from 54 to 254.
      const double centreY = kTop + h * (i + 1) / (kButtonsPerSide + 1);
      layout.buttons.push_back({centreX - kButtonWidth / 2, centreY - kButtonHeight / 2,
                                centreX + kButtonWidth / 2, centreY + kButtonHeight / 2});
    }
  }
  return layout;
}

Rect Scaled(const Rect& r, double scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

}  // namespace

PanelLayout LayOutPanel(std::uint32_t displayWidth, std::uint32_t displayHeight, int scale) {
  PanelLayout layout = LayOutAtDisplaySize(displayWidth, displayHeight);
  layout.width *= scale;
  layout.height *= scale;
  layout.glass = Scaled(layout.glass, scale);
  for (Rect& button : layout.buttons) button = Scaled(button, scale);
  return layout;
}

Surface RenderPanel(const frame::Frame& frame, const std::string& caption, int scale) {
  // Unscaled, because cairo_scale enlarges everything drawn below; a layout from LayOutPanel would
  // be scaled twice. Only the raster's size is multiplied by hand.
  const PanelLayout layout = LayOutAtDisplaySize(frame.width, frame.height);
  Surface surface = MakeRaster(layout.width * scale, layout.height * scale);
  Context context = MakeContext(surface);
  cairo_t* cr = context.get();
  // Every length below is in display pixels; cairo draws the outlines, glyphs included, at the
  // picture's resolution.
  cairo_scale(cr, scale, scale);
  SetColour(cr, theme::kBezel);
  cairo_paint(cr);
  // A dark rim around the glass.
  SetColour(cr, theme::kBezelEdge);
  cairo_rectangle(cr, layout.glass.left - 3, layout.glass.top - 3, layout.glass.Width() + 6,
                  layout.glass.Height() + 6);
  // Filled whole; the display painted later covers all but the outer 3 pixels.
  cairo_fill(cr);
  for (std::size_t bt = 0; bt < layout.buttons.size(); ++bt) {
    // A label list shorter than the number of buttons is allowed: the remaining buttons are drawn
    // blank.
    const std::optional<std::string> label =
        bt < frame.buttonLabels.size() ? frame.buttonLabels[bt] : std::nullopt;
    PaintButton(cr, layout.buttons[bt], label);
  }
  UseMonospace(cr, theme::kButtonLabelPixels);
  DrawTextAt(cr, layout.glass.left, layout.glass.bottom + 7, caption, theme::kCaption);
  cairo_save(cr);
  // PaintDisplay draws from the origin and clips to the frame's size, so moving the origin to the
  // glass's corner keeps it off the bezel.
  cairo_translate(cr, layout.glass.left, layout.glass.top);
  PaintDisplay(cr, frame);
  cairo_restore(cr);
  // Completes pending drawing before the caller can read the pixels directly.
  cairo_surface_flush(surface.get());
  return surface;
}

}  // namespace sim::render
