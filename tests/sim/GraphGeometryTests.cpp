// The host's graph geometry on known ranges: where the grid lines of an axis fall and what their
// labels read, the title's power-of-ten suffix, plot segments clipped to the range box with
// truncated pixels, and loops that would never end in the host ending here. The expectations are
// worked out by hand from the host's rules, for a 256-pixel display with an 8 x 14 cell: the frame
// runs from x0 = 24 to x1 = 248 and, for the band 89 to 253, from y1 = 96 down to y0 = 232.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "GridLines.h"
#include "sim/frame/Frame.h"
#include "sim/render/DisplayRaster.h"
#include "sim/render/GraphGeometry.h"
#include "sim/render/GraphPainter.h"
#include "sim/render/PixelLines.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;
namespace frame = sim::frame;
namespace render = sim::render;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

simhost::AxisTicks Ticks(float min, float max) { return frame::AxisFrom(min, max).ticks; }

render::GraphBox Box(float xmin, float xmax, float ymin, float ymax) {
  return render::BoxOf(256, 8, 14, 89, 253, Ticks(xmin, xmax), Ticks(ymin, ymax));
}

TEST(GraphFrame, StandsThreeCellsInAndHalfACellIntoTheBand) {
  const render::GraphBox box = Box(0.0f, 64.0f, 0.0f, 10.0f);
  EXPECT_EQ(box.x0, 24);
  EXPECT_EQ(box.x1, 248);
  EXPECT_EQ(box.y0, 232);
  EXPECT_EQ(box.y1, 96);
  EXPECT_EQ(box.ix, 3.5f);   // 224 pixels over 64
  EXPECT_EQ(box.iy, 13.6f);  // 136 pixels over 10
}

struct GridCase {
  const char* name;
  float min, max;
  bool xAxis;
  std::vector<int> major;
  std::vector<std::string> labels;
  std::vector<int> minor;
};

const GridCase kGrids[] = {
    // 0 to 64 scales by 0.1 to 6.4: ticks every 10 labelled 0 to 6, two minor steps each. A tick
    // at f lies at 24 + (int)(f * 3.5 + 0.5).
    {"x_0_to_64",
     0.0f,
     64.0f,
     true,
     {24, 59, 94, 129, 164, 199, 234},
     {"0", "1", "2", "3", "4", "5", "6"},
     {42, 77, 112, 147, 182, 217}},
    // -0.5 to 0.5 (a ring of zeros widened) scales by 10: labels -5 to 5 in steps of 0.1, ten
    // minor steps, none drawn since the range is 1 wide and dr = 10 has none.
    {"x_zeros_widened",
     -0.5f,
     0.5f,
     true,
     {24, 46, 69, 91, 114, 136, 158, 181, 203, 226, 248},
     {"-5", "-4", "-3", "-2", "-1", "-0", "1", "2", "3", "4", "5"},
     {}},
    // 0.5 to 4.5: dr = 4, two minor steps of 0.5 from tickmin 1. The minor loops stop on the
    // range's ends without a line there: down while f > 0.5, up while f < 4.5.
    {"x_minor_steps_onto_both_ends",
     0.5f,
     4.5f,
     true,
     {52, 108, 164, 220},
     {"1", "2", "3", "4"},
     {80, 136, 192}},
    // y grows upwards: 232 - (int)((f - 200) * 1.7 + 0.5) over 200 to 280; dr = 8, no minor
    // ticks.
    {"y_200_to_280",
     200.0f,
     280.0f,
     false,
     {232, 215, 198, 181, 164, 147, 130, 113, 96},
     {"20", "21", "22", "23", "24", "25", "26", "27", "28"},
     {}},
    // 287.65 to 288.65, a steady 288.15 K widened: scale 10 would give dr = 10 exactly, so one
    // major tick step of 0.1 and labels 2877 to 2886 (tickmin = ceil(2876.5) / 10).
    {"y_steady_temperature",
     287.65f,
     288.65f,
     false,
     {},
     {"2877", "2878", "2879", "2880", "2881", "2882", "2883", "2884", "2885", "2886"},
     {}},
};

class AxisGrids : public ::testing::TestWithParam<GridCase> {};

TEST_P(AxisGrids, FallOnTheHostsPixelsWithItsLabels) {
  const GridCase& c = GetParam();
  const simhost::AxisTicks ticks = Ticks(c.min, c.max);
  const render::GraphBox box =
      c.xAxis ? Box(c.min, c.max, 0.0f, 1.0f) : Box(0.0f, 1.0f, c.min, c.max);
  const render::AxisGrid grid = c.xAxis ? render::GridOf(ticks, box.x0, box.ix, true)
                                        : render::GridOf(ticks, box.y0, box.iy, false);
  if (!c.major.empty()) {
    EXPECT_EQ(Pixels(grid.major), c.major);
  }
  EXPECT_EQ(Labels(grid.major), c.labels);
  EXPECT_EQ(grid.minor, c.minor);
}

INSTANTIATE_TEST_SUITE_P(Geometry, AxisGrids, ::testing::ValuesIn(kGrids), CaseName());

TEST(AxisGrids, MinorLinesRunDownFromTheFirstTickAndUpWithoutTheMajorOnes) {
  // 0.05 to 0.25 scales by 10 to dr = 2: five minor steps of 0.02 from tickmin 0.1 down past
  // 0.05 (0.08 and 0.06) and up to 0.25 (all but 0.1 and 0.2). Pixels: 24 + (int)((f - 0.05) *
  // 1120 + 0.5).
  const simhost::AxisTicks ticks = Ticks(0.05f, 0.25f);
  ASSERT_EQ(ticks.minorTicks, 5);
  const render::GraphBox box = Box(0.05f, 0.25f, 0.0f, 1.0f);
  const render::AxisGrid grid = render::GridOf(ticks, box.x0, box.ix, true);
  EXPECT_EQ(Pixels(grid.major), (std::vector<int>{80, 192}));
  EXPECT_EQ(Labels(grid.major), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(grid.minor, (std::vector<int>{58, 35, 102, 125, 147, 170, 214, 237}));
}

struct LabelCase {
  const char* name;
  float tick, tickscale;
  const char* label;
};

const LabelCase kLabels[] = {
    {"whole", 9200000.0f, 1.0e-4f, "920"}, {"rounded_up", 288.6f, 1.0f, "289"},
    {"half_to_even", 2.5f, 1.0f, "2"},     {"negative_zero", -0.04f, 10.0f, "-0"},
    {"large", 3.0e9f, 1.0f, "3000000000"},
};

class TickLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TickLabels, AreTheTickTimesItsScaleWithNoDecimals) {
  EXPECT_EQ(render::TickLabel(GetParam().tick, GetParam().tickscale), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Geometry, TickLabels, ::testing::ValuesIn(kLabels), CaseName());

struct SuffixCase {
  const char* name;
  float min, max;  // a range whose tickscale is the one named
  const char* title;
};

const SuffixCase kSuffixes[] = {
    {"tickscale_1e_minus_4", 0.0f, 50000.0f, "Pres: N/m2 x 10000"},
    {"tickscale_0_1", 0.0f, 50.0f, "Pres: N/m2 x 10"},
    {"tickscale_1e_minus_6", 0.0f, 5.0e6f, "Pres: N/m2 x 1e+06"},
    {"tickscale_10", 0.0f, 0.5f, "Pres: N/m2 x 0.1"},
    {"tickscale_1000", 0.0f, 0.005f, "Pres: N/m2 x 0.001"},
    {"tickscale_1e6", 0.0f, 5.0e-6f, "Pres: N/m2 x 1e-06"},
    {"tickscale_1", 0.0f, 5.0f, "Pres: N/m2"},
};

class TitleSuffixes : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(TitleSuffixes, WriteOneOverTheTickscaleAsAStreamWritesADouble) {
  const simhost::AxisTicks ticks = Ticks(GetParam().min, GetParam().max);
  EXPECT_EQ(render::AxisTitleText("Pres: N/m2", ticks.scale), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Geometry, TitleSuffixes, ::testing::ValuesIn(kSuffixes), CaseName());

struct SegmentCase {
  const char* name;
  std::pair<float, float> a, b;
  std::optional<render::PixelPoint> from, to;  // none: nothing of it is drawn
};

// Over x 0 to 10 (22.4 pixels a unit from x0 = 24) and y 0 to 10 (13.6 a unit up from y0 = 232).
const SegmentCase kSegments[] = {
    {"inside",
     {1.0f, 1.0f},
     {2.0f, 3.0f},
     render::PixelPoint{46, 219},
     render::PixelPoint{68, 192}},
    // 0.04 is 0.896 pixels in: truncated to x0, where rounding would give the next pixel.
    {"truncated_not_rounded",
     {0.04f, 0.0f},
     {0.04f, 10.0f},
     render::PixelPoint{24, 232},
     render::PixelPoint{24, 96}},
    {"cut_at_the_left_edge",
     {-5.0f, 5.0f},
     {5.0f, 5.0f},
     render::PixelPoint{24, 164},
     render::PixelPoint{136, 164}},
    {"cut_at_both_corners",
     {-1.0f, -1.0f},
     {11.0f, 11.0f},
     render::PixelPoint{24, 232},
     render::PixelPoint{248, 96}},
    {"outside", {11.0f, 11.0f}, {12.0f, 12.0f}, std::nullopt, std::nullopt},
    {"passing_a_corner", {-1.0f, 9.5f}, {2.0f, 12.5f}, std::nullopt, std::nullopt},
    {"nan_end", {kNaN, 1.0f}, {2.0f, 2.0f}, std::nullopt, std::nullopt},
    {"infinite_end", {1.0f, kInf}, {2.0f, 2.0f}, std::nullopt, std::nullopt},
};

class PlotSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(PlotSegments, AreClippedToTheRangeBoxAndTruncatedToPixels) {
  const SegmentCase& c = GetParam();
  const render::GraphBox box = Box(0.0f, 10.0f, 0.0f, 10.0f);
  const auto segment = render::ClipSegment(box, Ticks(0.0f, 10.0f), Ticks(0.0f, 10.0f), c.a, c.b);
  ASSERT_EQ(segment.has_value(), c.from.has_value());
  if (!segment) return;
  EXPECT_EQ(segment->from, *c.from);
  EXPECT_EQ(segment->to, *c.to);
}

INSTANTIATE_TEST_SUITE_P(Geometry, PlotSegments, ::testing::ValuesIn(kSegments), CaseName());

frame::Frame OneGraph(std::vector<std::pair<float, float>> points, float xmin, float xmax,
                      float ymin, float ymax) {
  frame::Frame frame;
  frame.width = frame.height = 256;
  frame.charWidth = 8;  // the cell the worked pixels below assume
  frame.charHeight = 14;
  frame::GraphFrame graph;
  graph.top = 89;
  graph.bottom = 253;
  graph.axes[0] = frame::AxisFrom(xmin, xmax);
  graph.axes[1] = frame::AxisFrom(ymin, ymax);
  graph.plots.push_back({1, std::move(points)});
  frame.graphs.push_back(std::move(graph));
  return frame;
}

TEST(PlotLines, ASteadyRingDrawsNone) {
  // 200 samples of a vessel at rest: all on one pixel, and a zero-length LineTo draws nothing.
  const frame::Frame frame = OneGraph(std::vector<std::pair<float, float>>(200, {2.0f, 288.15f}),
                                      1.5f, 2.5f, 287.65f, 288.65f);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  const render::GraphLayout layout = render::LayOutGraphs(cr.get(), frame).at(0);
  ASSERT_EQ(layout.plots.size(), 1u);
  EXPECT_TRUE(layout.plots[0].segments.empty());
  // Two points a pixel apart draw one.
  const frame::Frame moving =
      OneGraph({{2.0f, 288.15f}, {2.01f, 288.15f}}, 1.5f, 2.5f, 287.65f, 288.65f);
  EXPECT_EQ(render::LayOutGraphs(cr.get(), moving).at(0).plots.at(0).segments.size(), 1u);
}

std::uint32_t PixelAt(const render::Surface& surface, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                             std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface.get());
  return *reinterpret_cast<const std::uint32_t*>(row + 4 * std::ptrdiff_t{x}) & 0xFFFFFF;
}

TEST(PlotLines, StandOnTheHostsPixelsInThePlotsPenAtEveryScale) {
  // x 0 to 64, y 0 to 10; the segment from (11, 5.5) to (29, 5.5) runs on row 232 - 74 = 158
  // from x = 24 + 38 = 62 up to, not including, 24 + 101 = 125. The major grid line at x = 164
  // crosses the frame in olive, the minor one at 182 in dark olive, the frame is pen 2.
  const frame::Frame frame = OneGraph({{11.0f, 5.5f}, {29.0f, 5.5f}}, 0.0f, 64.0f, 0.0f, 10.0f);
  for (int scale = 1; scale <= 4; ++scale) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const render::Surface surface = render::RenderDisplay(frame, scale);
    const auto at = [&](int x, int y, int dx = 0, int dy = 0) {
      return PixelAt(surface, scale * x + dx, scale * y + dy);
    };
    for (int d = 0; d < scale; ++d) {
      EXPECT_EQ(at(62, 158, d, d), 0x00FF00u);
      EXPECT_EQ(at(124, 158, d, d), 0x00FF00u);
      EXPECT_EQ(at(164, 200, d, d), 0x808000u);
      EXPECT_EQ(at(182, 200, d, d), 0x404000u);
      EXPECT_EQ(at(24, 200, d, d), 0x008000u);
      EXPECT_EQ(at(0, 200, d, d), 0x00FF00u) << "the glass cockpit's frame";
    }
    EXPECT_EQ(at(61, 158), 0x000000u) << "the segment starts at its first point";
    EXPECT_EQ(at(125, 158), 0x000000u) << "the segment stops short of its end";
    EXPECT_EQ(at(165, 200), 0x000000u) << "a grid line is one display pixel wide";
    EXPECT_EQ(at(163, 200, scale - 1, 0), 0x000000u) << "and sharp at every scale";
    EXPECT_EQ(at(165, 200, 0, 0), 0x000000u);
  }
}

// Lines as GDI's LineTo covers them with a one-pixel pen: from the first point up to, not
// including, the last, one pixel for each step along the longer axis.
TEST(PixelLines, CoverTheStartAndStopShortOfTheEnd) {
  struct Line {
    render::PixelPoint from, to;
  };
  const Line lines[] = {{{2, 2}, {8, 5}}, {{8, 5}, {2, 2}}, {{3, 1}, {5, 9}}, {{4, 4}, {4, 4}}};
  for (const Line& line : lines) {
    SCOPED_TRACE(std::to_string(line.from.x) + "," + std::to_string(line.from.y) + " to " +
                 std::to_string(line.to.x) + "," + std::to_string(line.to.y));
    render::Surface surface = render::MakeRaster(12, 12);
    render::Context cr = render::MakeContext(surface);
    render::AddLine(cr.get(), line.from, line.to);
    render::FillPixels(cr.get(), render::FromBytes(0, 255, 0));
    cairo_surface_flush(surface.get());
    const int steps =
        std::max(std::abs(line.to.x - line.from.x), std::abs(line.to.y - line.from.y));
    const bool alongX = std::abs(line.to.x - line.from.x) >= std::abs(line.to.y - line.from.y);
    int lit = 0;
    std::vector<int> perStep(12, 0);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        if (PixelAt(surface, x, y) != 0x00FF00u) continue;
        ++lit;
        ++perStep[static_cast<std::size_t>(alongX ? x : y)];
      }
    }
    EXPECT_EQ(lit, steps);
    if (steps == 0) continue;
    EXPECT_EQ(PixelAt(surface, line.from.x, line.from.y), 0x00FF00u);
    EXPECT_EQ(PixelAt(surface, line.to.x, line.to.y), 0u);
    for (int step = 0; step < steps; ++step) {
      const int at = alongX ? line.from.x + (line.to.x > line.from.x ? step : -step)
                            : line.from.y + (line.to.y > line.from.y ? step : -step);
      EXPECT_EQ(perStep[static_cast<std::size_t>(at)], 1) << "step " << step;
    }
  }
}

TEST(AxisGrids, EndWhereTheHostsLoopsWouldNot) {
  // 288.15 K and the next float up: the host's minor tick loop never moves; a picture still comes.
  const float low = 288.15f;
  const float high = std::nextafter(low, 1000.0f);
  simhost::AxisTicks ticks;
  ASSERT_FALSE(simhost::ComputeTicks(low, high, ticks).has_value());
  ASSERT_TRUE(simhost::CheckTickLoops(ticks).has_value()) << "a range the host hangs on";
  const render::AxisGrid grid = render::GridOf(ticks, 24, 224.0f / (high - low), true);
  EXPECT_LE(grid.major.size() + grid.minor.size(), 3u * 4096u);
  // A NaN range has no ticks at all, as in the host.
  const render::AxisGrid none = render::GridOf(Ticks(kNaN, kNaN), 24, kNaN, true);
  EXPECT_TRUE(none.major.empty());
  EXPECT_TRUE(none.minor.empty());
}

}  // namespace
}  // namespace corvane_test
