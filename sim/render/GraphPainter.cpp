/*
 * Splits the drawing of graphs in two: LayOutGraphs turns ticks, titles and plot points into pixel
 * positions and measured texts, and PaintGraph draws that layout without computing positions from
 * data again. Painting goes from grid to frame to plots to texts, so that later items cover
 * earlier ones. Each group of lines takes its colour from the FillPixels call after it, so the two
 * must stay together.
 */
#include "GraphPainter.h"

#include "HostFonts.h"
#include "PixelLines.h"

namespace sim::render {

namespace {

// Wraps any index into the pen table. The second modulo is for negative indices, since % keeps the
// sign: in a table of 6, -1 stays -1, becomes 5 after the addition and ends as 5.
Rgb Pen(int index) {
  constexpr int count = sizeof theme::kPens / sizeof theme::kPens[0];
  return theme::kPens[((index % count) + count) % count];
}

std::vector<PixelSegment> Segments(const frame::PlotPoints& plot, const GraphBox& box,
                                   const simhost::AxisTicks& x, const simhost::AxisTicks& y) {
  std::vector<PixelSegment> segments;
  // Starts at the second point, so a plot of no points or one gives no segments. A non-finite
  // point loses the segments on both sides of it, which leaves a gap in the line.
  for (std::size_t i = 1; i < plot.points.size(); ++i) {
    const auto segment = ClipSegment(box, x, y, plot.points[i - 1], plot.points[i]);
    // A segment within one pixel draws nothing: LineTo stops short of its end.
    if (segment && !(segment->from == segment->to)) segments.push_back(*segment);
  }
  return segments;
}

GraphLayout LayOut(cairo_t* cr, const frame::Frame& frame, const frame::GraphFrame& graph) {
  const simhost::AxisTicks& xAxis = graph.axes[0].ticks;
  const simhost::AxisTicks& yAxis = graph.axes[1].ticks;
  const int cw = frame.charWidth;
  const int ch = frame.charHeight;
  GraphLayout layout;
  layout.box = BoxOf(static_cast<int>(frame.width), cw, ch, graph.top, graph.bottom, xAxis, yAxis);
  const GraphBox& box = layout.box;
  // The flag is the direction of the pixels: x pixels grow with the value from the left edge,
  // while y pixels shrink from the bottom edge, as rows count downwards.
  layout.x = GridOf(xAxis, box.x0, box.ix, true);
  layout.y = GridOf(yAxis, box.y0, box.iy, false);
  const std::uint32_t h = frame.height;
  // Appends to layout.texts, so the order of the calls below is the order in which the texts are
  // drawn.
  const auto place = [&](std::string text, HostFont font, double px, double py, Align align,
                         Rgb colour) {
    layout.texts.push_back(PlaceHostText(cr, std::move(text), font, h, px, py, align, colour));
  };
  // The host's places, in its integer arithmetic.
  const int centreX = (box.x0 + box.x1) / 2;
  const int centreY = (box.y0 + box.y1) / 2;
  // With ch = 16 the x tick labels start at y0 and the title at y0 + 12, within the 24 pixels that
  // BoxOf leaves under the frame.
  const int xTitleTop = box.y0 + (3 * ch) / 4;
  const int halfCell = ch / 2;
  for (const GridLine& tick : layout.x.major)
    place(tick.label, HostFont::Sans, tick.pixel, box.y0, Align::Centre, theme::kTickLabel);
  if (!graph.axisTitle[0].empty())
    place(AxisTitleText(graph.axisTitle[0], xAxis.scale), HostFont::Sans, centreX, xTitleTop,
          Align::Centre, theme::kTickLabel);
  for (const GridLine& tick : layout.y.major)
    place(tick.label, HostFont::Sans, box.x0, tick.pixel - halfCell, Align::Right,
          theme::kTickLabel);
  // The 0 is the left edge of the upright text's cell; centring works along y, half the text's
  // length to either side of centreY.
  if (!graph.axisTitle[1].empty())
    place(AxisTitleText(graph.axisTitle[1], yAxis.scale), HostFont::SansUpwards, 0, centreY,
          Align::Centre, theme::kTickLabel);
  if (graph.title)
    place(*graph.title, HostFont::Sans, centreX, box.y1, Align::Centre, theme::kPlotTitle);
  for (const frame::PlotPoints& plot : graph.plots)
    layout.plots.push_back({plot.colour, Segments(plot, box, xAxis, yAxis)});
  return layout;
}

}  // namespace

std::vector<GraphLayout> LayOutGraphs(cairo_t* cr, const frame::Frame& frame) {
  std::vector<GraphLayout> layouts;
  for (const frame::GraphFrame& graph : frame.graphs) layouts.push_back(LayOut(cr, frame, graph));
  return layouts;
}

void PaintGraph(cairo_t* cr, const GraphLayout& layout) {
  const GraphBox& box = layout.box;
  cairo_save(cr);
  for (const GridLine& tick : layout.x.major)
    AddLine(cr, {tick.pixel, box.y0}, {tick.pixel, box.y1});
  FillPixels(cr, Pen(theme::kMajorGridPen));
  for (int x : layout.x.minor) AddLine(cr, {x, box.y0}, {x, box.y1});
  FillPixels(cr, Pen(theme::kMinorGridPen));
  for (const GridLine& tick : layout.y.major)
    AddLine(cr, {box.x0, tick.pixel}, {box.x1, tick.pixel});
  FillPixels(cr, Pen(theme::kMajorGridPen));
  for (int y : layout.y.minor) AddLine(cr, {box.x0, y}, {box.x1, y});
  FillPixels(cr, Pen(theme::kMinorGridPen));
  // The far edges are exclusive, hence the + 1: the frame then runs through column x1 and row y0
  // themselves. Drawn after the grid, it covers grid lines that fall on its edges.
  AddRectangle(cr, box.x0, box.y1, box.x1 + 1, box.y0 + 1);
  FillPixels(cr, Pen(theme::kFramePen));
  for (const PlotLines& plot : layout.plots) {
    for (const PixelSegment& segment : plot.segments) AddLine(cr, segment.from, segment.to);
    // Filled once for each plot, as each has its own pen; where plots cross, the later one is on
    // top.
    FillPixels(cr, Pen(plot.pen));
  }
  for (const PlacedText& text : layout.texts) DrawPlaced(cr, text);
  cairo_restore(cr);
}

}  // namespace sim::render
