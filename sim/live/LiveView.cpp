/*
 * Draws one picture of the live window with cairo, back to front, so that each layer covers those
 * before it. ComposeWindow sets the order: bezel, panel pictures, key frame, button marks, input
 * box, help and last the status lines. Panels, marks and help are drawn in window pixels, with
 * fixed lengths multiplied by the layout's scale; the input box and the status lines scale the
 * context instead and count in display pixels. StatusColumns and VisibleBoxLine do the text
 * arithmetic that has to be settled before drawing.
 */
#include "LiveView.h"

#include <algorithm>
#include <numbers>

#include "sim/render/Text.h"
#include "sim/render/Theme.h"

namespace sim::live {

namespace {

constexpr render::Rgb kStatusBackground = render::FromBytes(30, 31, 34);
constexpr render::Rgb kStatusText = render::FromBytes(200, 203, 210);
constexpr render::Rgb kKeysText = render::FromBytes(140, 143, 150);
constexpr render::Rgb kBoxBackground = render::FromBytes(58, 60, 66);
constexpr render::Rgb kBoxEdge = render::FromBytes(170, 174, 180);
constexpr render::Rgb kBoxField = render::FromBytes(10, 10, 12);
constexpr render::Rgb kBoxText = render::FromBytes(235, 235, 225);
constexpr render::Rgb kRefused = render::FromBytes(235, 80, 64);
constexpr render::Rgb kKeysFrame = render::FromBytes(255, 184, 48);  // the display with the keys
constexpr render::Rgb kHoverEdge = render::FromBytes(215, 220, 228);
constexpr render::Rgb kHelpBackground = render::FromBytes(20, 21, 24);
// StatusAdvance measures at this size too, so the columns reported follow a change here. The step
// between status lines, kStatusLinePixels, is a separate figure and does not.
constexpr double kStatusPixels = 11.0;
constexpr double kBoxPixels = 12.0;
constexpr double kStatusMargin = 6.0;  // display pixels left of the status text
constexpr double kRim = 3.0;           // the dark rim round the glass, in display pixels

// Adds a path and leaves filling and stroking to the caller. The arcs run clockwise from the top
// right, and cairo joins each to the next with a straight side. The new sub-path keeps a line from
// the previous point out of it. The radius should be at most half the shorter side.
void RoundedRect(cairo_t* cr, double left, double top, double right, double bottom, double r) {
  constexpr double kPi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, right - r, top + r, r, -kPi / 2, 0);
  cairo_arc(cr, right - r, bottom - r, r, 0, kPi / 2);
  cairo_arc(cr, left + r, bottom - r, r, kPi / 2, kPi);
  cairo_arc(cr, left + r, top + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// In window pixels: the rim round the glass in the keys' colour, the glass itself untouched.
void FrameWithKeys(cairo_t* cr, const LiveLayout& layout, const PanelPlace& place) {
  const render::Rect& g = place.panel.glass;
  const double rim = kRim * layout.scale;
  const double left = place.left + g.left;
  cairo_save(cr);
  // The inner rectangle lies within the outer one, so even-odd leaves it as a hole. Under cairo's
  // default winding rule both, drawn in the same direction, would fill and cover the glass. At
  // scale 2 the rim is 6 window pixels wide.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, left - rim, g.top - rim, g.Width() + 2 * rim, g.Height() + 2 * rim);
  cairo_rectangle(cr, left, g.top, g.Width(), g.Height());
  render::SetColour(cr, kKeysFrame);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A mark for a panel or button the layout does not have is skipped. Button rectangles are relative
// to their panel across but not down, since panels start at the window's top; hence only
// place.left is added.
void MarkButton(cairo_t* cr, const LiveLayout& layout, const ButtonMark& mark, bool pressed) {
  if (mark.panel >= layout.panels.size()) return;
  const PanelPlace& place = layout.panels[mark.panel];
  if (mark.button < 0 || static_cast<std::size_t>(mark.button) >= place.panel.buttons.size())
    return;
  const render::Rect& r = place.panel.buttons[static_cast<std::size_t>(mark.button)];
  const double s = layout.scale;
  RoundedRect(cr, place.left + r.left, r.top, place.left + r.right, r.bottom, 3.0 * s);
  if (pressed) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.38);  // sunk
    // Keeps the path, which the stroke at the end needs for the edge.
    cairo_fill_preserve(cr);
    render::SetColour(cr, kKeysFrame);
    cairo_set_line_width(cr, 1.5 * s);
  } else {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);  // lit
    cairo_fill_preserve(cr);
    render::SetColour(cr, kHoverEdge);
    cairo_set_line_width(cr, 1.0 * s);
  }
  cairo_stroke(cr);
}

void DrawInputBox(cairo_t* cr, const LiveLayout& layout, const InputBoxView& box) {
  // Lengths in display pixels from here on.
  cairo_save(cr);
  cairo_scale(cr, layout.scale, layout.scale);
  // The layout is in window pixels, so it is divided by the scale: a window 800 wide at scale 2
  // has its middle at 200. Without a valid panel to stand over, the box is centred in the area
  // above the status lines.
  double centreX = layout.width / 2.0 / layout.scale;
  double centreY = layout.statusTop / 2.0 / layout.scale;
  if (box.over && *box.over < layout.panels.size()) {
    const PanelPlace& place = layout.panels[*box.over];
    const render::Rect& glass = place.panel.glass;
    centreX = (place.left + (glass.left + glass.right) / 2.0) / layout.scale;
    centreY = (glass.top + glass.bottom) / 2.0 / layout.scale;
  }
  const std::string hint = box.refused ? "Not taken: edit it, or Esc" : "Enter: OK   Esc: cancel";
  render::UseMonospace(cr, kBoxPixels);
  const double line = render::LineHeight(cr);
  // One character wider than asked, so the cursor still fits behind a full line.
  const double fieldWidth = render::TextWidth(cr, std::string(box.characters + 1, 'M'));
  // The hint is drawn in the smaller font and has to be measured in it. The font is part of the
  // context's state, so it is switched back before the title is measured.
  render::UseMonospace(cr, kStatusPixels);
  const double hintWidth = render::TextWidth(cr, hint);
  render::UseMonospace(cr, kBoxPixels);
  const double width = std::max({fieldWidth, render::TextWidth(cr, box.title), hintWidth}) + 16.0;
  // Has to agree with the offsets below. With a line of 14 the height is 64: the title starts at
  // 6, the field runs from 24 to 42 and the hint starts at 46.
  const double height = 3.0 * line + 22.0;
  const double left = centreX - width / 2.0;
  const double top = centreY - height / 2.0;
  render::SetColour(cr, kBoxBackground);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill_preserve(cr);
  // Refused, the box says so in red at its edge and in its last line, as the host's beep does.
  render::SetColour(cr, box.refused ? kRefused : kBoxEdge);
  cairo_set_line_width(cr, box.refused ? 2.0 : 1.0);
  cairo_stroke(cr);
  render::DrawTextAt(cr, left + 8.0, top + 6.0, box.title, kBoxText);
  const double fieldTop = top + 10.0 + line;
  render::SetColour(cr, kBoxField);
  cairo_rectangle(cr, left + 8.0, fieldTop, width - 16.0, line + 4.0);
  cairo_fill(cr);
  render::DrawTextAt(cr, left + 10.0, fieldTop + 2.0, box.visibleText, kBoxText);
  // The cursor is an underscore placed after the width of the text before it, so it sits under the
  // character that follows.
  const double cursorX = left + 10.0 + render::TextWidth(cr, box.visibleText.substr(0, box.cursor));
  render::DrawTextAt(cr, cursorX, fieldTop + 2.0, "_", kBoxText);
  render::UseMonospace(cr, kStatusPixels);
  render::DrawTextAt(cr, left + 8.0, fieldTop + line + 8.0, hint,
                     box.refused ? kRefused : kKeysText);
  cairo_restore(cr);
}

// Over the panels, in the middle: as large as the window lets it be, up to the status text's size.
void DrawHelp(cairo_t* cr, const LiveLayout& layout, const HelpView& help) {
  cairo_save(cr);
  const double s = layout.scale;
  const double roomWidth = layout.width - 8.0 * s;
  const double roomHeight = layout.statusTop - 8.0 * s;
  double pixels = kStatusPixels * s;
  render::UseMonospace(cr, pixels);
  double widest = render::TextWidth(cr, help.title);
  for (const std::string& line : help.lines) widest = std::max(widest, render::TextWidth(cr, line));
  // The title takes one and a half lines, the same 1.5 steps that y moves on after it.
  const double lines = static_cast<double>(help.lines.size()) + 1.5;
  // The text is measured at full size, then shrunk by whichever of width and height is tighter,
  // and never enlarged. At scale 1 with ten lines and a statusTop of 108, the lines need 164.45
  // and have 88, so the size falls from 11 to about 5.9. The lower bound on the width avoids a
  // division by zero for empty text.
  const double shrink = std::min({1.0, (roomWidth - 16.0 * s) / std::max(widest, 1.0),
                                  (roomHeight - 12.0 * s) / (lines * 1.3 * pixels)});
  // Below 0.3 the text shrinks no further, and the box may then be larger than its room.
  pixels *= std::max(shrink, 0.3);
  render::UseMonospace(cr, pixels);
  widest *= std::max(shrink, 0.3);
  const double step = 1.3 * pixels;
  const double width = widest + 16.0 * s;
  const double height = lines * step + 12.0 * s;
  const double left = (layout.width - width) / 2.0;
  // A box taller than its room keeps its top edge, and so its title, in the window and runs over
  // at the bottom.
  const double top = std::max(4.0 * s, (layout.statusTop - height) / 2.0);
  render::SetColour(cr, kHelpBackground);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill_preserve(cr);
  render::SetColour(cr, kKeysFrame);
  cairo_set_line_width(cr, 1.0 * s);
  cairo_stroke(cr);
  double y = top + 6.0 * s;
  render::DrawTextAt(cr, left + 8.0 * s, y, help.title, kKeysFrame);
  y += 1.5 * step;
  for (const std::string& line : help.lines) {
    render::DrawTextAt(cr, left + 8.0 * s, y, line, kStatusText);
    y += step;
  }
  cairo_restore(cr);
}

// The width of one status character, averaged over ten. Text can be measured only through a
// context, so a one-pixel surface serves for it. The static keeps the result, so the measuring is
// done once.
double StatusAdvance() {
  static const double advance = [] {
    render::Surface scratch = render::MakeRaster(1, 1);
    render::Context context = render::MakeContext(scratch);
    render::UseMonospace(context.get(), kStatusPixels);
    return render::TextWidth(context.get(), "MMMMMMMMMM") / 10.0;
  }();
  return advance;
}

}  // namespace

// The cursor is first brought within the text, and the one returned is at most `characters`. For
// 30 characters in a box of 20, a cursor at 30 shows from 10 on with the cursor at 20; a cursor at
// 4 shows from 4 on with the cursor at 0. Shorter text starts at 0 unless... the cursor is earlier
// still, which it cannot be.
BoxLine VisibleBoxLine(const std::string& text, std::size_t cursor, std::size_t characters) {
  cursor = std::min(cursor, text.size());
  const std::size_t first = std::min(text.size() - std::min(text.size(), characters), cursor);
  return {text.substr(first, characters), cursor - first};
}

// The margin is taken off both sides and the rest rounded down: 332 pixels leave 320, which at an
// advance of 6.6 hold 48 characters. The result is at least 1, however narrow the window.
std::size_t StatusColumns(int widthAtScaleOne) {
  const double room = widthAtScaleOne - 2 * kStatusMargin;
  return room <= 0 ? 1 : std::max<std::size_t>(1, static_cast<std::size_t>(room / StatusAdvance()));
}

void ComposeWindow(cairo_surface_t* window, const LiveLayout& layout, const WindowView& view) {
  render::Context context(cairo_create(window));
  cairo_t* cr = context.get();
  render::SetColour(cr, render::theme::kBezel);
  cairo_paint(cr);
  for (std::size_t i = 0; i < layout.panels.size() && i < view.panels.size(); ++i) {
    if (view.panels[i] == nullptr) continue;
    cairo_set_source_surface(cr, view.panels[i]->get(), layout.panels[i].left, 0);
    cairo_paint(cr);
  }
  if (view.withKeys && *view.withKeys < layout.panels.size())
    FrameWithKeys(cr, layout, layout.panels[*view.withKeys]);
  // The button held down is not lit as well, since the light would show through its sunk look.
  if (view.hovered && !(view.pressed && view.pressed->panel == view.hovered->panel &&
                        view.pressed->button == view.hovered->button))
    MarkButton(cr, layout, *view.hovered, false);
  if (view.pressed) MarkButton(cr, layout, *view.pressed, true);
  if (view.box) DrawInputBox(cr, layout, *view.box);
  if (view.help) DrawHelp(cr, layout, *view.help);

  // Scales the context for the rest of the function without a restore, so anything in window
  // pixels has to be drawn before this.
  cairo_scale(cr, layout.scale, layout.scale);
  const double top = layout.statusTop / static_cast<double>(layout.scale);
  render::SetColour(cr, kStatusBackground);
  // The height is more than enough to reach the bottom at scale 1 or above; cairo clips what runs
  // past the window.
  cairo_rectangle(cr, 0, top, layout.width / static_cast<double>(layout.scale), layout.height);
  cairo_fill(cr);
  render::UseMonospace(cr, kStatusPixels);
  double y = top + 3.0;
  for (const std::string& line : view.status.state) {
    render::DrawTextAt(cr, kStatusMargin, y, line, kStatusText);
    y += kStatusLinePixels;
  }
  for (const std::string& line : view.status.keys) {
    render::DrawTextAt(cr, kStatusMargin, y, line, kKeysText);
    y += kStatusLinePixels;
  }
  // Cairo may hold drawing back, so it is completed here before anyone reads the surface's pixels
  // directly.
  cairo_surface_flush(window);
}

}  // namespace sim::live
