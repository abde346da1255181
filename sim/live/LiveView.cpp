#include "LiveView.h"

#include <algorithm>

#include "sim/render/Text.h"
#include "sim/render/Theme.h"

namespace simhost::live {

namespace {

constexpr render::Rgb kStatusBackground = render::FromBytes(30, 31, 34);
constexpr render::Rgb kStatusText = render::FromBytes(200, 203, 210);
constexpr render::Rgb kKeysText = render::FromBytes(140, 143, 150);
constexpr render::Rgb kBoxBackground = render::FromBytes(58, 60, 66);
constexpr render::Rgb kBoxEdge = render::FromBytes(170, 174, 180);
constexpr render::Rgb kBoxField = render::FromBytes(10, 10, 12);
constexpr render::Rgb kBoxText = render::FromBytes(235, 235, 225);
constexpr double kStatusPixels = 11.0;
constexpr double kBoxPixels = 12.0;

void DrawInputBox(cairo_t* cr, const LiveLayout& layout, const InputBoxView& box) {
  // Lengths in display pixels from here on.
  cairo_save(cr);
  cairo_scale(cr, layout.scale, layout.scale);
  double centreX = layout.width / 2.0 / layout.scale;
  double centreY = layout.statusTop / 2.0 / layout.scale;
  if (box.over && *box.over < layout.panels.size()) {
    const PanelPlace& place = layout.panels[*box.over];
    const render::Rect& glass = place.panel.glass;
    centreX = (place.left + (glass.left + glass.right) / 2.0) / layout.scale;
    centreY = (glass.top + glass.bottom) / 2.0 / layout.scale;
  }
  render::UseMonospace(cr, kBoxPixels);
  const double line = render::LineHeight(cr);
  const double fieldWidth = render::TextWidth(cr, std::string(box.characters + 1, 'M'));
  const double width = std::max(fieldWidth, render::TextWidth(cr, box.title)) + 16.0;
  const double height = 3.0 * line + 22.0;
  const double left = centreX - width / 2.0;
  const double top = centreY - height / 2.0;
  render::SetColour(cr, kBoxBackground);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill_preserve(cr);
  render::SetColour(cr, kBoxEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  render::DrawTextAt(cr, left + 8.0, top + 6.0, box.title, kBoxText);
  const double fieldTop = top + 10.0 + line;
  render::SetColour(cr, kBoxField);
  cairo_rectangle(cr, left + 8.0, fieldTop, width - 16.0, line + 4.0);
  cairo_fill(cr);
  render::DrawTextAt(cr, left + 10.0, fieldTop + 2.0, box.visibleText + "_", kBoxText);
  render::UseMonospace(cr, kStatusPixels);
  render::DrawTextAt(cr, left + 8.0, fieldTop + line + 8.0, "Enter: OK   Esc: cancel", kKeysText);
  cairo_restore(cr);
}

}  // namespace

void ComposeWindow(cairo_surface_t* window, const LiveLayout& layout,
                   const std::vector<const render::Surface*>& panels,
                   const std::optional<InputBoxView>& box, const StatusView& status) {
  render::Context context(cairo_create(window));
  cairo_t* cr = context.get();
  render::SetColour(cr, render::theme::kBezel);
  cairo_paint(cr);
  for (std::size_t i = 0; i < layout.panels.size() && i < panels.size(); ++i) {
    if (panels[i] == nullptr) continue;
    cairo_set_source_surface(cr, panels[i]->get(), layout.panels[i].left, 0);
    cairo_paint(cr);
  }
  if (box) DrawInputBox(cr, layout, *box);

  cairo_scale(cr, layout.scale, layout.scale);
  const double top = layout.statusTop / static_cast<double>(layout.scale);
  render::SetColour(cr, kStatusBackground);
  cairo_rectangle(cr, 0, top, layout.width / static_cast<double>(layout.scale), layout.height);
  cairo_fill(cr);
  render::UseMonospace(cr, kStatusPixels);
  render::DrawTextAt(cr, 6.0, top + 3.0, status.state, kStatusText);
  double y = top + 3.0;
  for (const std::string& line : status.keys)
    render::DrawTextAt(cr, 6.0, y += 16.0, line, kKeysText);
  cairo_surface_flush(window);
}

}  // namespace simhost::live
