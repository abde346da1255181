#include "GraphPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Text.h"

namespace simhost::render {

namespace {

constexpr double kEdge = 4.0;      // space between the display edge and the frame
constexpr double kTick = 3.0;      // tick mark length, outside the frame
constexpr double kLabelGap = 2.0;  // between a tick mark and its number
constexpr double kPixelsPerXTick = 60.0;
constexpr double kPixelsPerYTick = 28.0;
constexpr double kSmallestLabelPixels = 6.0;

std::vector<float> AxisValues(const GraphFrame& graph, int axis) {
  std::vector<float> values;
  for (const PlotPoints& plot : graph.plots) {
    for (const auto& [x, y] : plot.points) values.push_back(axis == 0 ? x : y);
  }
  return values;
}

AxisScale ScaleFor(const GraphFrame& graph, int axis, double pixels, double pixelsPerTick) {
  const int ticks = std::max(1, static_cast<int>(pixels / pixelsPerTick));
  if (!graph.autoRange[axis]) return FixedScale(0.0, 1.0, ticks);
  return FitScale(AxisValues(graph, axis), ticks);
}

Rgb PlotColour(int index) {
  constexpr int count = sizeof theme::kPlotColours / sizeof theme::kPlotColours[0];
  return theme::kPlotColours[((index % count) + count) % count];
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

}  // namespace

GraphLayout LayOutGraph(cairo_t* cr, const GraphFrame& graph, double width) {
  UseMonospace(cr, theme::kGraphLabelPixels);
  const double row = std::ceil(LineHeight(cr));
  GraphLayout layout;
  layout.band = {0.0, static_cast<double>(graph.top), width, static_cast<double>(graph.bottom)};
  // The frame starts half a line into the band, so the top tick's number stays inside it; under
  // the frame come the tick numbers and the x-axis title.
  const double areaTop = layout.band.top + row / 2.0 + 2.0;
  const double areaBottom = std::max(areaTop, layout.band.bottom - 2.0 * row - kTick);
  // The y scale decides how wide its numbers are, and so where the frame's left side goes; the
  // y-axis title stands upright at the very left.
  layout.y = ScaleFor(graph, 1, areaBottom - areaTop, kPixelsPerYTick);
  double labelWidth = 0.0;
  for (double tick : layout.y.Ticks())
    labelWidth = std::max(labelWidth, TextWidth(cr, TickLabel(tick)));
  const double areaLeft = std::min(width / 2.0, kEdge + row + labelWidth + kLabelGap + kTick);
  const double areaRight = std::max(areaLeft, width - kEdge - row / 2.0);
  layout.x = ScaleFor(graph, 0, areaRight - areaLeft, kPixelsPerXTick);
  layout.plotArea = {areaLeft, areaTop, areaRight, areaBottom};
  return layout;
}

namespace {

void PaintAxes(cairo_t* cr, const GraphLayout& layout, double width, double row) {
  const Rect& area = layout.plotArea;
  // Grid lines, ticks and their numbers. Lines sit on half pixels so they stay one pixel wide.
  for (double tick : layout.y.Ticks()) {
    const double y = std::round(area.bottom - layout.y.Fraction(tick) * area.Height()) + 0.5;
    SetColour(cr, theme::kGrid);
    Line(cr, area.left, y, area.right, y);
    cairo_stroke(cr);
    SetColour(cr, theme::kFrame);
    Line(cr, area.left - kTick, y, area.left, y);
    cairo_stroke(cr);
    const std::string label = TickLabel(tick);
    DrawTextAt(cr, area.left - kTick - kLabelGap - TextWidth(cr, label), y - row / 2.0, label,
               theme::kTickLabel);
  }
  for (double tick : layout.x.Ticks()) {
    const double x = std::round(area.left + layout.x.Fraction(tick) * area.Width()) + 0.5;
    SetColour(cr, theme::kGrid);
    Line(cr, x, area.top, x, area.bottom);
    cairo_stroke(cr);
    SetColour(cr, theme::kFrame);
    Line(cr, x, area.bottom, x, area.bottom + kTick);
    cairo_stroke(cr);
    const std::string label = TickLabel(tick);
    const double labelWidth = TextWidth(cr, label);
    const double labelX = std::clamp(x - labelWidth / 2.0, 0.0, width - labelWidth);
    DrawTextAt(cr, labelX, area.bottom + kTick, label, theme::kTickLabel);
  }
  SetColour(cr, theme::kFrame);
  cairo_rectangle(cr, std::round(area.left) + 0.5, std::round(area.top) + 0.5,
                  std::round(area.Width()), std::round(area.Height()));
  cairo_stroke(cr);
}

// Each plot's points joined in ring order, clipped to the plot area; a point that is not finite
// breaks the line.
void PaintCurves(cairo_t* cr, const GraphFrame& graph, const GraphLayout& layout) {
  const Rect& area = layout.plotArea;
  cairo_save(cr);
  cairo_rectangle(cr, area.left, area.top, area.Width(), area.Height());
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const PlotPoints& plot : graph.plots) {
    bool drawing = false;
    for (const auto& [x, y] : plot.points) {
      if (!std::isfinite(x) || !std::isfinite(y)) {
        drawing = false;
        continue;
      }
      const double px = area.left + layout.x.Fraction(x) * area.Width();
      const double py = area.bottom - layout.y.Fraction(y) * area.Height();
      if (!drawing) cairo_move_to(cr, px, py);
      cairo_line_to(cr, px, py);  // a lone point still shows, as a dot of the line's width
      drawing = true;
    }
    SetColour(cr, PlotColour(plot.colour));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The plot title in the top-right corner of the plot area, away from the module's texts at the
// left, on a dimming patch: a curve under it neither hides it nor disappears.
void PaintPlotTitle(cairo_t* cr, const std::string& title, const Rect& area) {
  const double x = std::max(area.left + 3.0, area.right - 3.0 - TextWidth(cr, title));
  const double y = area.top + 2.0;
  cairo_set_source_rgba(cr, theme::kScreen.r, theme::kScreen.g, theme::kScreen.b, 0.6);
  cairo_rectangle(cr, x - 2.0, y, TextWidth(cr, title) + 4.0, LineHeight(cr));
  cairo_fill(cr);
  DrawTextAt(cr, x, y, title, theme::kPlotTitle);
}

// The y-axis title upright along the left edge, centred on the plot area; in a band too low for
// it, in smaller type, so that it stays between the top of the frame and the bottom of the band.
void PaintYAxisTitle(cairo_t* cr, const std::string& title, const GraphLayout& layout) {
  const Rect& area = layout.plotArea;
  const double room = layout.band.bottom - 1.0 - area.top;
  const double natural = TextWidth(cr, title);
  cairo_save(cr);
  if (natural > room && natural > 0.0) {
    UseMonospace(cr, std::max(kSmallestLabelPixels, theme::kGraphLabelPixels * room / natural));
  }
  const double length = TextWidth(cr, title);
  const double centre = (area.top + area.bottom) / 2.0;
  const double lowest = layout.band.bottom - 1.0;
  const double highest = std::min(lowest, area.top + length);
  const double bottom = std::clamp(centre + length / 2.0, highest, lowest);
  cairo_translate(cr, kEdge, bottom);
  cairo_rotate(cr, -std::numbers::pi / 2.0);
  DrawTextAt(cr, 0.0, 0.0, title, theme::kAxisTitle);
  cairo_restore(cr);
}

}  // namespace

void PaintGraph(cairo_t* cr, const GraphFrame& graph, double width) {
  const GraphLayout layout = LayOutGraph(cr, graph, width);
  const Rect& area = layout.plotArea;
  const double row = std::ceil(LineHeight(cr));
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  // The x-axis title on the band's last line, centred under the plot area.
  const double xTitleWidth = TextWidth(cr, graph.axisTitle[0]);
  DrawTextAt(cr, std::max(kEdge, (area.left + area.right - xTitleWidth) / 2.0),
             layout.band.bottom - row, graph.axisTitle[0], theme::kAxisTitle);
  PaintYAxisTitle(cr, graph.axisTitle[1], layout);
  if (area.Width() >= 2.0 && area.Height() >= 2.0) {  // else no room for a plot in so thin a band
    PaintAxes(cr, layout, width, row);
    PaintCurves(cr, graph, layout);
    if (graph.title) PaintPlotTitle(cr, *graph.title, area);
  }
  cairo_restore(cr);
}

}  // namespace simhost::render
