// The graph's own texts on real paints: every plot mode and axis orientation, on displays of the
// sizes pilots use, over flights whose numbers run from thousandths of a millionth to a hundred
// thousand. Tick numbers, axis titles and plot titles keep clear of each other and of the title
// line and stay on the display; stacked plots share their left and right edges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "SimFlight.h"
#include "sim/render/GraphPainter.h"
#include "sim/render/Surface.h"
#include "sim/render/TitleLine.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;
namespace render = sim::render;
using nlohmann::json;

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

// The frame of a paint, back from its transcript object: what the layout works from.
render::Frame FrameOf(const json& paint) {
  render::Frame frame;
  frame.width = paint.at("width").get<std::uint32_t>();
  frame.height = paint.at("height").get<std::uint32_t>();
  if (!paint.at("title").is_null()) frame.title = paint.at("title").get<std::string>();
  for (const json& object : paint.at("graphs")) {
    render::GraphFrame graph;
    graph.graph = object.at("graph").get<int>();
    graph.top = object.at("top").get<int>();
    graph.bottom = object.at("bottom").get<int>();
    if (!object.at("title").is_null()) graph.title = object.at("title").get<std::string>();
    graph.axisTitle[0] = object.at("x_title").get<std::string>();
    graph.axisTitle[1] = object.at("y_title").get<std::string>();
    graph.autoRange[0] = object.at("auto_range").at(0).get<bool>();
    graph.autoRange[1] = object.at("auto_range").at(1).get<bool>();
    if (object.contains("range")) {
      for (int axis = 0; axis < 2; ++axis) {
        const json& range = object.at("range").at(static_cast<std::size_t>(axis));
        if (!range.is_null())
          graph.fixedRange[axis] = {range.at(0).get<double>(), range.at(1).get<double>()};
      }
    }
    render::PlotPoints plot{1, {}};
    for (const json& point : object.at("points"))
      plot.points.emplace_back(Coordinate(point.at(0)), Coordinate(point.at(1)));
    graph.plots.push_back(std::move(plot));
    frame.graphs.push_back(std::move(graph));
  }
  return frame;
}

// The tick numbers a layout placed: under the plot area for x, left of it for y.
struct TickNumbers {
  std::vector<std::string> x, y;
};

TickNumbers TickNumbersOf(const render::GraphLayout& layout) {
  TickNumbers numbers;
  for (const render::PlacedText& text : layout.texts) {
    if (text.colour.b != render::theme::kTickLabel.b) continue;
    if (text.box.top >= layout.plotArea.bottom && text.box.bottom <= layout.band.bottom) {
      numbers.x.push_back(text.text);
    }
    if (text.box.right <= layout.plotArea.left && !text.upright) numbers.y.push_back(text.text);
  }
  return numbers;
}

// Whether no two tick numbers of an axis read the same: a repeated number says nothing of where
// the values lie.
bool AllDistinct(const std::vector<std::string>& labels) {
  return std::set<std::string>(labels.begin(), labels.end()).size() == labels.size();
}

std::string Describe(const render::PlacedText& text) {
  const render::Rect& b = text.box;
  return "\"" + text.text + "\" at (" + std::to_string(b.left) + ", " + std::to_string(b.top) +
         ")-(" + std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")";
}

class GraphTexts : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GraphTexts, KeepClearOfEachOtherAndStayOnTheDisplayInEveryModeAndSize) {
  // The layout is worked out in display pixels, whatever the pictures' scale.
  const FlownScenario flown = FlyScenario(Scenario(GetParam()), GetParam().name, 1);
  const std::vector<json> paints = flown.Events("paint");
  ASSERT_EQ(paints.size(), 8 * std::size(kSizes));
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  constexpr double kSlack = 1e-6;
  for (const json& paint : paints) {
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    const render::Frame frame = FrameOf(paint);
    ASSERT_TRUE(frame.title.has_value());
    ASSERT_FALSE(frame.graphs.empty());
    const std::vector<render::GraphLayout> layouts = render::LayOutGraphs(cr.get(), frame);
    ASSERT_EQ(layouts.size(), frame.graphs.size());
    std::vector<render::PlacedText> texts = {
        render::LayOutTitle(cr.get(), *frame.title, frame.width)};
    for (const render::GraphLayout& layout : layouts) {
      EXPECT_DOUBLE_EQ(layout.plotArea.left, layouts[0].plotArea.left) << "stacked plots line up";
      EXPECT_DOUBLE_EQ(layout.plotArea.right, layouts[0].plotArea.right) << "stacked plots line up";
      int titles = 0;
      for (const render::PlacedText& text : layout.texts) {
        titles += text.colour.b == render::theme::kAxisTitle.b ? 1 : 0;
        texts.push_back(text);
      }
      const TickNumbers numbers = TickNumbersOf(layout);
      EXPECT_GE(numbers.x.size(), 2u) << "x tick numbers";
      EXPECT_GE(numbers.y.size(), 2u) << "y tick numbers";
      EXPECT_TRUE(AllDistinct(numbers.x)) << ::testing::PrintToString(numbers.x);
      EXPECT_TRUE(AllDistinct(numbers.y)) << ::testing::PrintToString(numbers.y);
      EXPECT_GE(titles, 2) << "axis titles";
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const render::Rect& box = texts[i].box;
      EXPECT_TRUE(box.left >= -kSlack && box.top >= -kSlack && box.right <= frame.width + kSlack &&
                  box.bottom <= frame.height + kSlack)
          << Describe(texts[i]) << " leaves the display";
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        render::Rect shrunk = texts[j].box;
        shrunk.left += kSlack, shrunk.top += kSlack, shrunk.right -= kSlack,
            shrunk.bottom -= kSlack;
        EXPECT_FALSE(render::Overlap(box, shrunk))
            << Describe(texts[i]) << " overlaps " << Describe(texts[j]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layout, GraphTexts, ::testing::ValuesIn(kFlights), CaseName());

// The Venus landing ends with 200 identical samples in every graph: on both axes a single value,
// from which the axes must still make a frame with room for the plot, tick numbers that differ
// from one another, and the flat line inside the frame, not on its edge where it would hide.
TEST(VenusLandingAxes, AreReadableWithTheWholeRingOnTheSurface) {
  const FlownScenario flown = FlyScenarioFile("venus-landing.json", "venus-landing-axes", 1);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  int painted = 0;
  for (const json& paint : flown.Events("paint")) {
    if (paint.at("t") != 4600.0) continue;
    ++painted;
    SCOPED_TRACE(paint.at("picture").get<std::string>());
    const render::Frame frame = FrameOf(paint);
    const std::vector<render::GraphLayout> layouts = render::LayOutGraphs(cr.get(), frame);
    ASSERT_EQ(layouts.size(), frame.graphs.size());
    for (std::size_t g = 0; g < layouts.size(); ++g) {
      const render::GraphLayout& layout = layouts[g];
      SCOPED_TRACE("graph " + std::to_string(frame.graphs[g].graph));
      EXPECT_GE(layout.plotArea.Width(), frame.width / 2.0) << "the frame's width";
      EXPECT_GE(layout.plotArea.Height(), 20.0) << "the frame's height";
      const auto& [x, y] = frame.graphs[g].plots.at(0).points.back();
      const render::AxisScale* scales[] = {&layout.x, &layout.y};
      const float values[] = {x, y};
      for (int axis = 0; axis < 2; ++axis) {
        const render::AxisScale& scale = *scales[axis];
        SCOPED_TRACE(axis == 0 ? "x axis" : "y axis");
        ASSERT_TRUE(std::isfinite(scale.min) && std::isfinite(scale.max));
        EXPECT_LT(scale.min, values[axis]);
        EXPECT_GT(scale.max, values[axis]);
      }
      const TickNumbers numbers = TickNumbersOf(layout);
      for (const std::vector<std::string>* axis : {&numbers.x, &numbers.y}) {
        EXPECT_GE(axis->size(), 2u);
        EXPECT_TRUE(AllDistinct(*axis)) << ::testing::PrintToString(*axis);
      }
    }
  }
  EXPECT_EQ(painted, 8) << "four plot modes in two orientations";
}

}  // namespace
}  // namespace corvane_test
