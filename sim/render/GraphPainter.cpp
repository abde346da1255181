#include "GraphPainter.h"

#include <algorithm>
#include <cmath>

#include "Text.h"
#include "TitleLine.h"

namespace sim::render {

namespace {

constexpr double kEdge = 4.0;        // space between the display edge and the frame
constexpr double kTick = 3.0;        // tick mark length, outside the frame
constexpr double kLabelGap = 2.0;    // between a tick mark and its number
constexpr double kLabelSpace = 4.0;  // at least this between neighbouring x tick numbers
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
  if (const auto& range = graph.fixedRange[axis])
    return FixedScale(range->first, range->second, ticks);
  if (!graph.autoRange[axis]) return FixedScale(0.0, 1.0, ticks);
  return FitScale(AxisValues(graph, axis), ticks);
}

double Width(cairo_t* cr, const std::string& text, double pixels) {
  UseMonospace(cr, pixels);
  return TextWidth(cr, text);
}

double LineHeightAt(cairo_t* cr, double pixels) {
  UseMonospace(cr, pixels);
  return LineHeight(cr);
}

// The size that fits `length` (measured at the label size) into `room`, no smaller than the
// smallest readable one.
double FittingPixels(double length, double room) {
  if (length <= room || length <= 0.0) return theme::kGraphLabelPixels;
  return std::max(kSmallestLabelPixels, theme::kGraphLabelPixels * room / length);
}

// The y-axis title upright at the left: one column, or, when the band is too low for it with
// its power of ten, the title and the power in two columns side by side.
struct YTitle {
  std::vector<std::string> columns;
  double pixels = theme::kGraphLabelPixels;
  double columnWidth = 0.0;
};

YTitle FitYTitle(cairo_t* cr, const std::string& title, int exponent, double room) {
  YTitle fitted;
  const std::string whole = ScaledAxisTitle(title, exponent);
  if (Width(cr, whole, theme::kGraphLabelPixels) <= room || exponent == 0) {
    fitted.columns = {whole};
  } else {
    fitted.columns = {title, "x " + PowerOfTen(exponent)};
  }
  double longest = 0.0;
  for (const std::string& column : fitted.columns)
    longest = std::max(longest, Width(cr, column, theme::kGraphLabelPixels));
  fitted.pixels = FittingPixels(longest, room);
  fitted.columnWidth = std::ceil(LineHeightAt(cr, fitted.pixels));
  return fitted;
}

// What one graph needs before the graphs of the paint agree on their left and right edges.
struct Draft {
  Rect band;
  double areaTop = 0.0;
  double areaBottom = 0.0;
  AxisScale y;
  YTitle yTitle;
  double left = 0.0;  // the frame's left side that this graph's y numbers and title need
};

Draft DraftGraph(cairo_t* cr, const GraphFrame& graph, double width, double row,
                 double titleBottom) {
  Draft draft;
  draft.band = {0.0, static_cast<double>(graph.top), width, static_cast<double>(graph.bottom)};
  // The frame starts half a line into the band, so the top tick's number stays inside it, and
  // below the display's title line; under the frame come the tick numbers and the x-axis title.
  draft.areaTop = std::max(draft.band.top + row / 2.0 + 2.0, titleBottom + row / 2.0 + 1.0);
  draft.areaBottom = std::max(draft.areaTop, draft.band.bottom - 2.0 * row - kTick);
  draft.y = ScaleFor(graph, 1, draft.areaBottom - draft.areaTop, kPixelsPerYTick);
  const int exponent = LabelExponent(draft.y);
  double labelWidth = 0.0;
  for (double tick : draft.y.Ticks())
    labelWidth =
        std::max(labelWidth, Width(cr, TickLabel(tick, exponent), theme::kGraphLabelPixels));
  draft.yTitle =
      FitYTitle(cr, graph.axisTitle[1], exponent, draft.band.bottom - 1.0 - draft.areaTop);
  const double titleWidth =
      static_cast<double>(draft.yTitle.columns.size()) * draft.yTitle.columnWidth;
  draft.left = kEdge + titleWidth + labelWidth + kLabelGap + kTick;
  return draft;
}

double TickY(const GraphLayout& layout, double tick) {
  return std::round(layout.plotArea.bottom - layout.y.Fraction(tick) * layout.plotArea.Height()) +
         0.5;
}

double TickX(const GraphLayout& layout, double tick) {
  return std::round(layout.plotArea.left + layout.x.Fraction(tick) * layout.plotArea.Width()) + 0.5;
}

// Tick numbers from the bottom up, right-aligned beside their ticks; the lowest is lifted clear of
// the x numbers' row, and a number that would touch the one below it is left out.
void PlaceYLabels(cairo_t* cr, GraphLayout& layout, double row) {
  const Rect& area = layout.plotArea;
  const int exponent = LabelExponent(layout.y);
  double free = area.bottom + kTick;  // the lowest a number may reach: the top of the last one
  for (double tick : layout.y.Ticks()) {
    std::string label = TickLabel(tick, exponent);
    const double width = Width(cr, label, theme::kGraphLabelPixels);
    const double top = std::min(TickY(layout, tick) - row / 2.0, area.bottom + kTick - row);
    PlacedText placed = PlaceText(cr, std::move(label), area.left - kTick - kLabelGap - width, top,
                                  theme::kGraphLabelPixels, theme::kTickLabel);
    if (placed.box.bottom > free) continue;
    free = placed.box.top;
    layout.texts.push_back(std::move(placed));
  }
}

// Tick numbers from the left, centred under their ticks but kept right of `leftmost` and on the
// display; a number that would touch the one before it is left out.
void PlaceXLabels(cairo_t* cr, GraphLayout& layout, double leftmost, double width) {
  const Rect& area = layout.plotArea;
  const int exponent = LabelExponent(layout.x);
  double free = leftmost;
  for (double tick : layout.x.Ticks()) {
    std::string label = TickLabel(tick, exponent);
    const double labelWidth = Width(cr, label, theme::kGraphLabelPixels);
    const double left = std::clamp(TickX(layout, tick) - labelWidth / 2.0, leftmost,
                                   std::max(leftmost, width - labelWidth));
    if (left < free) continue;
    layout.texts.push_back(PlaceText(cr, std::move(label), left, area.bottom + kTick,
                                     theme::kGraphLabelPixels, theme::kTickLabel));
    free = left + labelWidth + kLabelSpace;
  }
}

void PlaceAxisTitles(cairo_t* cr, GraphLayout& layout, const GraphFrame& graph,
                     const YTitle& yTitle, double leftmost, double width) {
  const Rect& area = layout.plotArea;
  // The x-axis title on the band's last line, centred under the plot area, right of the y title.
  const std::string xTitle = ScaledAxisTitle(graph.axisTitle[0], LabelExponent(layout.x));
  const double room = width - kEdge - leftmost;
  const double pixels = FittingPixels(Width(cr, xTitle, theme::kGraphLabelPixels), room);
  const double xWidth = Width(cr, xTitle, pixels);
  const double xLeft = std::clamp((area.left + area.right - xWidth) / 2.0, leftmost,
                                  std::max(leftmost, width - kEdge - xWidth));
  layout.texts.push_back(PlaceText(cr, xTitle, xLeft, layout.band.bottom - LineHeightAt(cr, pixels),
                                   pixels, theme::kAxisTitle));
  // The y-axis title upright, centred on the plot area, between its top and the band's bottom.
  const double lowest = layout.band.bottom - 1.0;
  for (std::size_t column = 0; column < yTitle.columns.size(); ++column) {
    const double length = Width(cr, yTitle.columns[column], yTitle.pixels);
    const double centre = (area.top + area.bottom) / 2.0;
    const double highest = std::min(lowest, area.top + length);
    const double bottom = std::clamp(centre + length / 2.0, highest, lowest);
    layout.texts.push_back(PlaceText(cr, yTitle.columns[column],
                                     kEdge + static_cast<double>(column) * yTitle.columnWidth,
                                     bottom - length, yTitle.pixels, theme::kAxisTitle, true));
  }
}

// The plot title in the top-right corner of the plot area, away from the module's texts at the
// left.
void PlacePlotTitle(cairo_t* cr, GraphLayout& layout, const std::string& title) {
  const Rect& area = layout.plotArea;
  const double width = Width(cr, title, theme::kGraphLabelPixels);
  PlacedText placed = PlaceText(cr, title, std::max(area.left + 3.0, area.right - 3.0 - width),
                                area.top + 2.0, theme::kGraphLabelPixels, theme::kPlotTitle);
  placed.onPatch = true;
  layout.texts.push_back(std::move(placed));
}

bool RoomForAPlot(const Rect& area) { return area.Width() >= 2.0 && area.Height() >= 2.0; }

}  // namespace

std::vector<GraphLayout> LayOutGraphs(cairo_t* cr, const Frame& frame) {
  const double width = frame.width;
  const double row = std::ceil(LineHeightAt(cr, theme::kGraphLabelPixels));
  const double titleBottom = frame.title ? LayOutTitle(cr, *frame.title, width).box.bottom : 0.0;
  std::vector<Draft> drafts;
  double left = 0.0;
  for (const GraphFrame& graph : frame.graphs) {
    drafts.push_back(DraftGraph(cr, graph, width, row, titleBottom));
    left = std::max(left, drafts.back().left);
  }
  left = std::min(left, width / 2.0);
  // On the right, room for half of the last x tick number, which is centred on the frame's side.
  double right = width - kEdge - row / 2.0;
  for (std::size_t g = 0; g < drafts.size(); ++g) {
    const AxisScale x = ScaleFor(frame.graphs[g], 0, std::max(0.0, right - left), kPixelsPerXTick);
    const double last = Width(cr, TickLabel(x.max, LabelExponent(x)), theme::kGraphLabelPixels);
    right = std::min(right, width - kEdge - last / 2.0);
  }
  right = std::max(left, right);

  std::vector<GraphLayout> layouts;
  for (std::size_t g = 0; g < drafts.size(); ++g) {
    const Draft& draft = drafts[g];
    const GraphFrame& graph = frame.graphs[g];
    GraphLayout layout;
    layout.band = draft.band;
    layout.plotArea = {left, draft.areaTop, right, draft.areaBottom};
    layout.y = draft.y;
    layout.x = ScaleFor(graph, 0, right - left, kPixelsPerXTick);
    const double leftmost =
        kEdge + static_cast<double>(draft.yTitle.columns.size()) * draft.yTitle.columnWidth + 1.0;
    PlaceAxisTitles(cr, layout, graph, draft.yTitle, leftmost, width);
    if (RoomForAPlot(layout.plotArea)) {
      PlaceYLabels(cr, layout, row);
      PlaceXLabels(cr, layout, leftmost, width);
      if (graph.title) PlacePlotTitle(cr, layout, *graph.title);
    }
    layouts.push_back(std::move(layout));
  }
  return layouts;
}

namespace {

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

Rgb PlotColour(int index) {
  constexpr int count = sizeof theme::kPlotColours / sizeof theme::kPlotColours[0];
  return theme::kPlotColours[((index % count) + count) % count];
}

// Grid lines, tick marks and the frame. Lines sit on half pixels so they stay one pixel wide.
void PaintAxes(cairo_t* cr, const GraphLayout& layout) {
  const Rect& area = layout.plotArea;
  for (double tick : layout.y.Ticks()) {
    const double y = TickY(layout, tick);
    SetColour(cr, theme::kGrid);
    Line(cr, area.left, y, area.right, y);
    cairo_stroke(cr);
    SetColour(cr, theme::kFrame);
    Line(cr, area.left - kTick, y, area.left, y);
    cairo_stroke(cr);
  }
  for (double tick : layout.x.Ticks()) {
    const double x = TickX(layout, tick);
    SetColour(cr, theme::kGrid);
    Line(cr, x, area.top, x, area.bottom);
    cairo_stroke(cr);
    SetColour(cr, theme::kFrame);
    Line(cr, x, area.bottom, x, area.bottom + kTick);
    cairo_stroke(cr);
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

}  // namespace

void PaintGraph(cairo_t* cr, const GraphFrame& graph, const GraphLayout& layout) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  if (RoomForAPlot(layout.plotArea)) {  // else no room for a plot in so thin a band
    PaintAxes(cr, layout);
    PaintCurves(cr, graph, layout);
  }
  for (const PlacedText& text : layout.texts) {
    if (!text.onPatch) DrawPlaced(cr, text);
  }
  for (const PlacedText& text : layout.texts) {
    if (text.onPatch) DrawPlaced(cr, text);
  }
  cairo_restore(cr);
}

}  // namespace sim::render
