// The raster of a painted display, drawn from frames made here: graphs survive awkward data and
// ranges, and the text goes where GDI would put it, in the font meant for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "sim/frame/Utf8Text.h"
#include "sim/render/DisplayRaster.h"
#include "sim/render/GraphPainter.h"
#include "sim/render/Text.h"
#include "simhost/GraphArithmetic.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;
namespace frame = sim::frame;
namespace render = sim::render;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kSize = 256;

struct Rgb8 {
  int r, g, b;
};

Rgb8 PixelAt(const render::Surface& surface, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(surface.get()) +
                             std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface.get());
  const auto argb = *reinterpret_cast<const std::uint32_t*>(row + 4 * std::ptrdiff_t{x});
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
          static_cast<int>(argb & 0xFF)};
}

// The test plots draw with pen 5, grey: nothing else on a display has that colour.
bool IsCurve(Rgb8 p) { return p.r == 128 && p.g == 128 && p.b == 128; }

using Points = std::vector<std::pair<float, float>>;

// The axes as the stand-in's SetAutoRange leaves them over `points`.
frame::AxisRecord AutoAxis(const Points& points, int axis) {
  std::vector<float> values;
  for (const auto& [x, y] : points) values.push_back(axis == 0 ? x : y);
  const simhost::DataRange range = simhost::AutoRangeOf(values);
  return range.empty ? frame::AxisFrom(-1.0f, 1.0f) : frame::AxisFrom(range.min, range.max);
}

frame::Frame GraphFrame(Points points, std::optional<std::pair<float, float>> yRange) {
  frame::Frame frame;
  frame.width = kSize;
  frame.height = kSize;
  frame.charWidth = 8;
  frame.charHeight = 14;
  frame::GraphFrame graph;
  graph.graph = 0;
  graph.top = 89;
  graph.bottom = 253;
  graph.axisTitle[0] = "Altitude: km";
  graph.axisTitle[1] = "Temp: K";
  graph.autoRange[0] = graph.autoRange[1] = true;
  graph.axes[0] = AutoAxis(points, 0);
  graph.axes[1] = yRange ? frame::AxisFrom(yRange->first, yRange->second) : AutoAxis(points, 1);
  graph.plots.push_back({5, std::move(points)});
  frame.graphs.push_back(std::move(graph));
  return frame;
}

Points Ramp(int count, float (*y)(int)) {
  Points points;
  for (int i = 0; i < count; ++i) points.emplace_back(static_cast<float>(i), y(i));
  return points;
}

struct AwkwardData {
  const char* name;
  Points points;
  std::optional<std::pair<float, float>> yRange;  // set by hand; else the auto-range of the data
  bool drawsACurve;
  std::optional<float> flatAt = std::nullopt;  // where the curve is a level line, if it is one
};

const AwkwardData kAwkwardData[] = {
    {"profile", Ramp(200, [](int i) { return 288.0f - 0.3f * static_cast<float>(i); }), {}, true},
    {"level_over_a_climb", Ramp(200, [](int) { return 216.65f; }), {}, true, 216.65f},
    // Every point on one pixel: the host's zero-length lines draw nothing.
    {"steady_ring", Points(200, {3.0f, 216.65f}), {}, false},
    {"all_zero_after_a_clear", Points(200, {0.0f, 0.0f}), {}, false},
    {"nan_in_the_middle", Ramp(200, [](int i) { return i == 100 ? kNaN : static_cast<float>(i); }),
     std::pair{0.0f, 200.0f}, true},
    // Infinite points break the line; they draw no spikes off the level of the others.
    {"infinities",
     Ramp(200, [](int i) { return i % 50 == 0 ? (i % 100 == 0 ? kInf : -kInf) : 1.0f; }),
     std::pair{0.0f, 2.0f}, true, 1.0f},
    // Points beyond the range are cut at its edge: the part inside stays.
    {"beyond_the_range", Ramp(200, [](int i) { return static_cast<float>(i); }),
     std::pair{50.0f, 60.0f}, true},
    {"nan_range", Ramp(200, [](int i) { return static_cast<float>(i); }), std::pair{kNaN, kNaN},
     false},
    {"nothing_finite", Points(200, {kNaN, kInf}), std::pair{0.0f, 1.0f}, false},
    {"no_points", {}, {}, false},
};

class AwkwardGraphs : public ::testing::TestWithParam<AwkwardData> {};

TEST_P(AwkwardGraphs, DrawInsideTheFrameOrNotAtAll) {
  const AwkwardData& c = GetParam();
  const frame::Frame frame = GraphFrame(c.points, c.yRange);
  const render::Surface surface = render::RenderDisplay(frame);
  ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  const render::GraphBox box = render::LayOutGraphs(cr.get(), frame).at(0).box;
  const simhost::AxisTicks& y = frame.graphs[0].axes[1].ticks;
  int inside = 0, outside = 0, offLevel = 0;
  for (int py = 0; py < static_cast<int>(kSize); ++py) {
    for (int px = 0; px < static_cast<int>(kSize); ++px) {
      if (!IsCurve(PixelAt(surface, px, py))) continue;
      const bool in = px >= box.x0 && px <= box.x1 && py >= box.y1 && py <= box.y0;
      (in ? inside : outside) += 1;
      if (c.flatAt) {
        const int level = box.y0 - static_cast<int>((*c.flatAt - y.min) * box.iy);
        if (py != level) ++offLevel;
      }
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(offLevel, 0);
  if (c.drawsACurve) {
    EXPECT_GT(inside, 0);
  } else {
    EXPECT_EQ(inside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Raster, AwkwardGraphs, ::testing::ValuesIn(kAwkwardData), CaseName());

TEST(RasterText, StandsWithItsTopLeftCornerAtThePositionGiven) {
  frame::Frame frame;
  frame.width = kSize;
  frame.height = kSize;
  frame.texts.push_back({40, 100, 0x00FF00, "MMMM"});  // green, a block of ink
  const render::Surface surface = render::RenderDisplay(frame);
  int top = kSize, left = kSize, bottom = -1;
  // Inside the glass cockpit's frame, which is green too.
  for (int y = 1; y + 1 < static_cast<int>(kSize); ++y) {
    for (int x = 1; x + 1 < static_cast<int>(kSize); ++x) {
      const Rgb8 p = PixelAt(surface, x, y);
      if (p.g > 100 && p.r < 80) {
        top = std::min(top, y);
        left = std::min(left, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(bottom, 0) << "nothing was drawn";
  EXPECT_GE(left, 40);
  EXPECT_LE(left, 42);
  EXPECT_GE(top, 100);
  EXPECT_LE(top, 104) << "capitals start just under the top of the line";
  EXPECT_LT(bottom, 100 + 20) << "a line stays above the next one, 20 pixels down";
}

TEST(RasterText, OnADisplayTooLowForTheHostsFontsLeavesTheGraphsDrawn) {
  // 22 pixels high: every host font is (22 * 9) / 200 = 0 pixels high, and the frame of the graph
  // stands above its own top (y0 = 1 < y1 = 7). Texts of no size come before the graph, whose
  // frame is drawn all the same.
  frame::Frame frame;
  frame.width = 64;
  frame.height = 22;
  frame.charWidth = 8;
  frame.charHeight = 14;
  frame.title = "Atmosphere: Earth";
  frame.texts.push_back({5, 5, 0x00FF00, "Altitude"});
  frame::GraphFrame graph;
  graph.top = 0;
  graph.bottom = 22;
  graph.title = "Temperature";
  graph.axisTitle[0] = "Altitude: km";
  frame.graphs.push_back(graph);
  const render::Surface surface = render::RenderDisplay(frame);
  int framePixels = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgb8 p = PixelAt(surface, x, y);
      framePixels += p.r == 0 && p.g == 128 && p.b == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(framePixels, 0);
}

TEST(RasterText, TheHostsFontsHaveTheirFacesInstalled) {
  for (const char* family : {render::kMonospaceFamily, render::kSansFamily}) {
    EXPECT_EQ(render::ResolvedFamily(family), family)
        << "fontconfig substitutes another face: fonts-dejavu-core is missing";
  }
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

const TextCase kTexts[] = {
    {"ascii_unchanged", "Atmosphere: Earth", "Atmosphere: Earth"},
    {"utf8_name_kept", "Z\xC3\xBCrich", "Z\xC3\xBCrich"},
    {"latin1_byte_converted", "Z\xFCrich", "Z\xC3\xBCrich"},
    {"character_cut_short_at_the_end", "Caf\xC3", "Caf\xC3\x83"},
    {"overlong_form_is_not_utf8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
    {"nul_ends_the_text", std::string("ab\0cd", 5), "ab"},
};

class TextEncoding : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextEncoding, GivesUtf8ForCairoAndJson) {
  EXPECT_EQ(frame::TextAsUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Raster, TextEncoding, ::testing::ValuesIn(kTexts), CaseName());

}  // namespace
}  // namespace corvane_test
