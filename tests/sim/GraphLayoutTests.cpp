// The graphs of real paints laid out and drawn as the host's GraphMFD draws them: every plot mode
// and axis orientation on displays of the sizes pilots use, over flights whose numbers run from
// thousandths of a millionth to a hundred thousand, and every scenario of sim/scenarios/. The
// expected frame, grid lines and labels are worked out here from each axis's range (the range the
// module set, or what the stand-in's SetAutoRange makes of the points), by the host's own rules.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "GridLines.h"
#include "SimFlight.h"
#include "sim/render/GraphPainter.h"
#include "sim/render/Panel.h"
#include "sim/render/Surface.h"
#include "simhost/Displays.h"
#include "simhost/GraphArithmetic.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;
namespace frame = sim::frame;
namespace render = sim::render;
using nlohmann::json;

// The cell the host writes into a display of this height.
int CellWidth(std::uint32_t height) {
  return static_cast<int>(simhost::Displays::CellOf(height).width);
}
int CellHeight(std::uint32_t height) {
  return static_cast<int>(simhost::Displays::CellOf(height).height);
}

struct Size {
  int width, height;
};
const Size kSizes[] = {{200, 200}, {256, 256}, {320, 200}, {512, 512}};

struct FlightCase {
  const char* name;
  const char* body;  // the "bodies" entry
  const char* trajectory;
  bool clearFirst;  // CLR before the paints: every recorded value is zero
};

const FlightCase kFlights[] = {
    {"earth_climb_to_150_km", R"({"name": "Earth", "atmosphere": "earth-us1976"})",
     "[[0, 0], [1000, 150000]]", false},
    {"mars_entry_from_90_km", R"({"name": "Mars", "atmosphere": "mars"})",
     "[[0, 90000], [1000, 2000]]", false},
    {"earth_thermosphere", R"({"name": "Earth", "atmosphere": "earth-us1976"})",
     "[[0, 120000], [1000, 199000]]", false},
    {"cleared", R"({"name": "Earth", "atmosphere": "earth-us1976"})", "[[0, 0], [1000, 9000]]",
     true},
    // Every sample the same on both axes: 0 km, 735.3 K, 9.21e6 N/m^2, 64.79 kg/m^3.
    {"venus_surface_at_rest", R"({"name": "Venus", "atmosphere": "venus-vira"})", "[[0, 0]]",
     false},
};

std::string DisplayName(const Size& size) {
  std::string name = "d";  // appended: GCC 12 wrongly warns of "d" + std::to_string(...)
  name += std::to_string(size.width) + "x" + std::to_string(size.height);
  return name;
}

// One display of each size, all painted in the four plot modes with the axes one way and then
// the other (the modes and axes are shared by every display).
std::string Scenario(const FlightCase& flight) {
  json events = json::array();
  for (const Size& size : kSizes) {
    events.push_back({{"t", 0},
                      {"event", "open"},
                      {"display", DisplayName(size)},
                      {"width", size.width},
                      {"height", size.height}});
  }
  const std::string first = DisplayName(kSizes[0]);
  if (flight.clearFirst)
    events.push_back({{"t", 1000}, {"event", "button"}, {"display", first}, {"button", 4}});
  for (int axes = 0; axes < 2; ++axes) {
    for (int mode = 0; mode < 4; ++mode) {
      for (const Size& size : kSizes) {
        events.push_back(
            {{"t", 1000},
             {"event", "paint"},
             {"display", DisplayName(size)},
             {"picture", "mode" + std::to_string(mode) + "-axes" + std::to_string(axes)}});
      }
      events.push_back({{"t", 1000}, {"event", "button"}, {"display", first}, {"button", 1}});
    }
    events.push_back({{"t", 1000}, {"event", "button"}, {"display", first}, {"button", 2}});
  }
  json scenario = {{"duration", 1000},
                   {"bodies", json::array({json::parse(flight.body)})},
                   {"vessels", json::array({{{"name", "Probe"},
                                             {"body", json::parse(flight.body).at("name")},
                                             {"trajectory", json::parse(flight.trajectory)}}})},
                   {"events", events}};
  return scenario.dump();
}

float Coordinate(const json& value) {
  return value.is_null() ? std::numeric_limits<float>::quiet_NaN() : value.get<float>();
}

// The range and ticks the host holds for `axis` of a transcript's graph: the range the module set,
// or what SetAutoRange makes of the plotted values.
simhost::AxisTicks ExpectedTicks(const json& graph, int axis) {
  const auto a = static_cast<std::size_t>(axis);
  float min = 0.0f, max = 0.0f;
  if (graph.contains("range") && !graph.at("range").at(a).is_null()) {
    min = graph.at("range").at(a).at(0).get<float>();
    max = graph.at("range").at(a).at(1).get<float>();
  } else {
    simhost::DataRange found;
    std::vector<float> values;
    for (const json& point : graph.at("points")) values.push_back(Coordinate(point.at(a)));
    found.Add(values);
    EXPECT_FALSE(found.empty) << "an auto-ranged axis with nothing plotted";
    const simhost::DataRange range = found.Widened();
    min = range.min, max = range.max;
  }
  simhost::AxisTicks ticks;
  EXPECT_FALSE(simhost::ComputeTicks(min, max, ticks).has_value()) << min << " to " << max;
  return ticks;
}

// The frame of a paint, back from its transcript object: what the layout works from.
frame::Frame FrameOf(const json& paint) {
  frame::Frame frame;
  frame.width = paint.at("width").get<std::uint32_t>();
  frame.height = paint.at("height").get<std::uint32_t>();
  // The cell the stand-in wrote into the display, as the host does for its height.
  frame.charWidth = CellWidth(frame.height);
  frame.charHeight = CellHeight(frame.height);
  if (!paint.at("title").is_null()) frame.title = paint.at("title").get<std::string>();
  for (const json& object : paint.at("graphs")) {
    frame::GraphFrame graph;
    graph.graph = object.at("graph").get<int>();
    graph.top = object.at("top").get<int>();
    graph.bottom = object.at("bottom").get<int>();
    if (!object.at("title").is_null()) graph.title = object.at("title").get<std::string>();
    graph.axisTitle[0] = object.at("x_title").get<std::string>();
    graph.axisTitle[1] = object.at("y_title").get<std::string>();
    for (int axis = 0; axis < 2; ++axis) graph.axes[axis].ticks = ExpectedTicks(object, axis);
    frame::PlotPoints plot{1, {}};
    for (const json& point : object.at("points"))
      plot.points.emplace_back(Coordinate(point.at(0)), Coordinate(point.at(1)));
    graph.plots.push_back(std::move(plot));
    frame.graphs.push_back(std::move(graph));
  }
  return frame;
}

// One axis's grid by the host's loops, in float: the major ticks from tickmin up to max with
// their "%0.0f" labels, and, when there are minor ticks, every one that is not a major one, from
// tickmin down past min and then up to max.
struct ExpectedGrid {
  std::vector<int> major;
  std::vector<std::string> labels;
  std::vector<int> minor;
};

ExpectedGrid GridByTheHostsLoops(const simhost::AxisTicks& t, int origin, float perUnit,
                                 bool upwards) {
  const auto pixel = [&](float f) {
    // The product in float, the 0.5 a double, then truncated: the host's expression.
    const double offset = (f - t.min) * perUnit + 0.5;
    return upwards ? origin + static_cast<int>(offset) : origin - static_cast<int>(offset);
  };
  ExpectedGrid grid;
  for (float f = t.tickmin; f <= t.max; f += t.dtick) {
    grid.major.push_back(pixel(f));
    char label[64];
    std::snprintf(label, sizeof label, "%0.0f", static_cast<double>(f * t.scale));
    grid.labels.emplace_back(label);
  }
  if (t.minorTicks > 1) {
    const float step = t.dtick / static_cast<float>(t.minorTicks);
    int i = 0;
    for (float f = t.tickmin; f > t.min; f -= step, ++i)
      if (i % t.minorTicks != 0) grid.minor.push_back(pixel(f));
    i = 0;
    for (float f = t.tickmin; f < t.max; f += step, ++i)
      if (i % t.minorTicks != 0) grid.minor.push_back(pixel(f));
  }
  return grid;
}

// The axis title with what the host appends when the labels count in a power of ten.
std::string TitleWithSuffix(const std::string& title, float tickscale) {
  if (tickscale == 1.0f) return title;
  std::ostringstream text;
  text << title << " x " << 1.0 / tickscale;
  return text.str();
}

// Checks one laid-out graph against the host's rules; returns the expected grids for the axes.
void ExpectTheHostsLayout(const frame::Frame& frame, const frame::GraphFrame& graph,
                          const render::GraphLayout& layout) {
  const simhost::AxisTicks& x = graph.axes[0].ticks;
  const simhost::AxisTicks& y = graph.axes[1].ticks;
  const int kCw = CellWidth(frame.height), kCh = CellHeight(frame.height);
  const int x0 = 3 * kCw, x1 = static_cast<int>(frame.width) - kCw;
  const int y0 = graph.bottom - (3 * kCh) / 2, y1 = graph.top + kCh / 2;
  EXPECT_EQ(layout.box.x0, x0);
  EXPECT_EQ(layout.box.x1, x1);
  EXPECT_EQ(layout.box.y0, y0);
  EXPECT_EQ(layout.box.y1, y1);
  const ExpectedGrid xGrid =
      GridByTheHostsLoops(x, x0, static_cast<float>(x1 - x0) / (x.max - x.min), true);
  const ExpectedGrid yGrid =
      GridByTheHostsLoops(y, y0, static_cast<float>(y0 - y1) / (y.max - y.min), false);
  EXPECT_EQ(Pixels(layout.x.major), xGrid.major);
  EXPECT_EQ(Labels(layout.x.major), xGrid.labels);
  EXPECT_EQ(layout.x.minor, xGrid.minor);
  EXPECT_EQ(Pixels(layout.y.major), yGrid.major);
  EXPECT_EQ(Labels(layout.y.major), yGrid.labels);
  EXPECT_EQ(layout.y.minor, yGrid.minor);
  // The texts in the host's order: x labels centred under their lines at y0, the x title, the y
  // labels right-aligned at x0 half a cell above their lines, the y title, the plot title.
  std::vector<std::string> texts;
  std::vector<std::pair<double, double>> anchors;  // where each text's alignment puts it
  for (std::size_t i = 0; i < xGrid.major.size(); ++i) {
    texts.push_back(xGrid.labels[i]);
    anchors.emplace_back(xGrid.major[i], y0);
  }
  texts.push_back(TitleWithSuffix(graph.axisTitle[0], x.scale));
  anchors.emplace_back((x0 + x1) / 2, y0 + (3 * kCh) / 4);
  for (std::size_t i = 0; i < yGrid.major.size(); ++i) {
    texts.push_back(yGrid.labels[i]);
    anchors.emplace_back(x0, yGrid.major[i] - kCh / 2);
  }
  texts.push_back(TitleWithSuffix(graph.axisTitle[1], y.scale));
  anchors.emplace_back(0, (y0 + y1) / 2);
  texts.push_back(*graph.title);
  anchors.emplace_back((x0 + x1) / 2, y1);
  ASSERT_EQ(layout.texts.size(), texts.size());
  const std::size_t yTitle = texts.size() - 2;
  const std::size_t firstYLabel = xGrid.major.size() + 1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const render::PlacedText& placed = layout.texts[i];
    SCOPED_TRACE("text " + std::to_string(i) + ": " + texts[i]);
    EXPECT_EQ(placed.text, texts[i]);
    const render::Rect& b = placed.box;
    const auto [ax, ay] = anchors[i];
    if (i == yTitle) {
      EXPECT_TRUE(placed.upright);
      EXPECT_DOUBLE_EQ(b.left, ax);
      EXPECT_NEAR((b.top + b.bottom) / 2, ay, 1e-9);
    } else if (i >= firstYLabel && i < yTitle) {
      EXPECT_NEAR(b.right, ax, 1e-9);
      EXPECT_DOUBLE_EQ(b.top, ay);
    } else {
      EXPECT_NEAR((b.left + b.right) / 2, ax, 1e-9);
      EXPECT_DOUBLE_EQ(b.top, ay);
    }
  }
}

class HostGeometry : public ::testing::TestWithParam<FlightCase> {};

TEST_P(HostGeometry, FrameGridLabelsAndTitlesAreTheHostsInEveryModeAndSize) {
  const FlownScenario flown = FlyScenario(Scenario(GetParam()), GetParam().name, 1);
  const std::vector<json> paints = flown.Events("paint");
  ASSERT_EQ(paints.size(), 8 * std::size(kSizes));
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  for (const json& paint : paints) {
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    const frame::Frame frame = FrameOf(paint);
    ASSERT_FALSE(frame.graphs.empty());
    const std::vector<render::GraphLayout> layouts = render::LayOutGraphs(cr.get(), frame);
    ASSERT_EQ(layouts.size(), frame.graphs.size());
    for (std::size_t g = 0; g < layouts.size(); ++g) {
      SCOPED_TRACE("graph " + std::to_string(frame.graphs[g].graph));
      ExpectTheHostsLayout(frame, frame.graphs[g], layouts[g]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, HostGeometry, ::testing::ValuesIn(kFlights), CaseName());

// A flown picture, read by display pixel: at a scale of N each display pixel is an N x N block
// of the panel's glass, and its top-left picture pixel tells its colour.
class GlassPicture {
 public:
  GlassPicture(const std::filesystem::path& png, std::uint32_t width, std::uint32_t height,
               int scale)
      : surface_(cairo_image_surface_create_from_png(png.c_str())),
        layout_(render::LayOutPanel(width, height, scale)),
        scale_(scale) {
    EXPECT_EQ(cairo_surface_status(surface_.get()), CAIRO_STATUS_SUCCESS) << png;
  }
  std::uint32_t At(int x, int y) const {
    const int px = static_cast<int>(layout_.glass.left) + scale_ * x;
    const int py = static_cast<int>(layout_.glass.top) + scale_ * y;
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               std::ptrdiff_t{py} * cairo_image_surface_get_stride(surface_.get());
    return *reinterpret_cast<const std::uint32_t*>(row + 4 * std::ptrdiff_t{px}) & 0xFFFFFF;
  }

 private:
  render::Surface surface_;
  render::PanelLayout layout_;
  int scale_;
};

constexpr std::uint32_t kMajorOlive = 0x808000;  // pen 3
constexpr std::uint32_t kMinorOlive = 0x404000;  // pen 4
constexpr std::uint32_t kFrameGreen = 0x008000;  // pen 2

bool LabelInk(std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  return g >= 60 && r == 0 && b == 0 && g <= 160;
}

// Where a grid line runs across the frame, most of its pixels show its pen: plot lines and the
// other axis's lines cross it only here and there.
void ExpectLineAcrossTheFrame(const GlassPicture& picture, bool vertical, int at, int from, int to,
                              std::uint32_t pen) {
  int inPen = 0;
  for (int along = from + 1; along < to; ++along)
    inPen += picture.At(vertical ? at : along, vertical ? along : at) == pen ? 1 : 0;
  EXPECT_GE(2 * inPen, to - from - 1) << (vertical ? "column " : "row ") << at;
}

struct ScenarioFile {
  const char* name;
  const char* file;
};

const ScenarioFile kScenarioFiles[] = {
    {"default", "default.json"},
    {"focus_switch", "focus-switch.json"},
    {"pause_and_clear", "pause-and-clear.json"},
    {"target_switch", "target-switch.json"},
    {"venus_landing", "venus-landing.json"},
};

class ScenarioPictures : public ::testing::TestWithParam<ScenarioFile> {};

TEST_P(ScenarioPictures, ShowTheHostsGridFrameAndLabelsOnEveryGraph) {
  constexpr int kScale = 2;
  const FlownScenario flown = FlyScenarioFile(GetParam().file, GetParam().name, kScale);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  int graphs = 0;
  for (const json& paint : flown.Events("paint")) {
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    const frame::Frame frame = FrameOf(paint);
    const std::vector<render::GraphLayout> layouts = render::LayOutGraphs(cr.get(), frame);
    const GlassPicture picture(flown.folder / paint.at("picture").get<std::string>(), frame.width,
                               frame.height, kScale);
    const int kCh = CellHeight(frame.height);
    for (std::size_t g = 0; g < layouts.size(); ++g) {
      const frame::GraphFrame& graph = frame.graphs[g];
      SCOPED_TRACE("graph " + std::to_string(graph.graph));
      ExpectTheHostsLayout(frame, graph, layouts[g]);
      ++graphs;
      const render::GraphBox& box = layouts[g].box;
      const simhost::AxisTicks& x = graph.axes[0].ticks;
      const simhost::AxisTicks& y = graph.axes[1].ticks;
      const ExpectedGrid xGrid = GridByTheHostsLoops(x, box.x0, box.ix, true);
      const ExpectedGrid yGrid = GridByTheHostsLoops(y, box.y0, box.iy, false);
      ASSERT_FALSE(xGrid.major.empty());
      ASSERT_FALSE(yGrid.major.empty());
      for (int px : xGrid.major) {
        if (px > box.x0 && px < box.x1)
          ExpectLineAcrossTheFrame(picture, true, px, box.y1, box.y0, kMajorOlive);
        // Its label's ink just under the frame, around the line.
        int ink = 0;
        for (int lx = px - 3; lx <= px + 3; ++lx)
          for (int ly = box.y0 + 1; ly < box.y0 + kCh; ++ly) ink += LabelInk(picture.At(lx, ly));
        EXPECT_GT(ink, 0) << "no label under the line at x = " << px;
      }
      for (int px : xGrid.minor)
        if (px > box.x0 && px < box.x1)
          ExpectLineAcrossTheFrame(picture, true, px, box.y1, box.y0, kMinorOlive);
      for (int py : yGrid.major)
        if (py > box.y1 && py < box.y0)
          ExpectLineAcrossTheFrame(picture, false, py, box.x0, box.x1, kMajorOlive);
      for (int py : yGrid.minor)
        if (py > box.y1 && py < box.y0)
          ExpectLineAcrossTheFrame(picture, false, py, box.x0, box.x1, kMinorOlive);
      // The frame round it all, under the plot's line where that runs along an edge.
      int outline = 0, inPen2 = 0;
      for (int px = box.x0; px <= box.x1; ++px) {
        for (int py : {box.y1, box.y0}) outline += 1, inPen2 += picture.At(px, py) == kFrameGreen;
      }
      for (int py = box.y1 + 1; py < box.y0; ++py) {
        for (int px : {box.x0, box.x1}) outline += 1, inPen2 += picture.At(px, py) == kFrameGreen;
      }
      EXPECT_GE(2 * inPen2, outline) << "the frame";
    }
  }
  EXPECT_GT(graphs, 0) << "the scenario paints no graph";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScenarioPictures, ::testing::ValuesIn(kScenarioFiles),
                         CaseName());

// The Venus landing ends with 200 identical samples in every graph: every point on one pixel. The
// host draws the axes and labels and no line at all.
TEST(VenusLandingAtRest, DrawsTheAxesAndNoLine) {
  const FlownScenario flown = FlyScenarioFile("venus-landing.json", "venus-landing-at-rest", 1);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  int painted = 0;
  for (const json& paint : flown.Events("paint")) {
    if (paint.at("t") != 4600.0) continue;
    ++painted;
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    const frame::Frame frame = FrameOf(paint);
    const std::vector<render::GraphLayout> layouts = render::LayOutGraphs(cr.get(), frame);
    const GlassPicture picture(flown.folder / paint.at("picture").get<std::string>(), frame.width,
                               frame.height, 1);
    const int kCh = CellHeight(frame.height);
    for (const render::GraphLayout& layout : layouts) {
      ASSERT_EQ(layout.plots.size(), 1u);
      EXPECT_TRUE(layout.plots[0].segments.empty());
      EXPECT_FALSE(layout.x.major.empty());
      EXPECT_FALSE(layout.y.major.empty());
      // No pen-1 green inside the frame below the plot title's line.
      const render::GraphBox& box = layout.box;
      int green = 0;
      for (int py = box.y1 + kCh; py < box.y0; ++py)
        for (int px = box.x0 + 1; px < box.x1; ++px) green += picture.At(px, py) == 0x00FF00;
      EXPECT_EQ(green, 0);
    }
  }
  EXPECT_EQ(painted, 8) << "four plot modes in two orientations";
}

}  // namespace
}  // namespace corvane_test
