// The raster of a painted display, drawn from frames made here: graphs survive awkward data, and
// the text goes where GDI would put it, in the font meant for it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "sim/render/DisplayRaster.h"
#include "sim/render/GraphPainter.h"
#include "sim/render/Text.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;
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

// Plot colour 1, a light blue: nothing else on the display has more blue than red by this much.
bool IsCurve(Rgb8 p) { return p.b > 120 && p.b > p.r + 60; }

render::Frame GraphFrame(std::vector<std::pair<float, float>> points) {
  render::Frame frame;
  frame.width = kSize;
  frame.height = kSize;
  render::GraphFrame graph;
  graph.graph = 0;
  graph.top = 89;
  graph.bottom = 253;
  graph.title = "Temperature";
  graph.axisTitle[0] = "Altitude: km";
  graph.axisTitle[1] = "Temp: K";
  graph.autoRange[0] = graph.autoRange[1] = true;
  graph.plots.push_back({1, std::move(points)});
  frame.graphs.push_back(std::move(graph));
  return frame;
}

std::vector<std::pair<float, float>> Ramp(int count, float (*y)(int)) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < count; ++i) points.emplace_back(static_cast<float>(i), y(i));
  return points;
}

struct AwkwardData {
  const char* name;
  std::vector<std::pair<float, float>> points;
  bool drawsACurve;
  std::optional<float> flatAt = std::nullopt;  // where the curve is a level line, if it is one
};

const AwkwardData kAwkwardData[] = {
    {"profile", Ramp(200, [](int i) { return 288.0f - 0.3f * static_cast<float>(i); }), true},
    {"all_equal", Ramp(200, [](int) { return 216.65f; }), true, 216.65f},
    {"all_zero_after_a_clear", Ramp(200, [](int) { return 0.0f; }), true, 0.0f},
    {"nan_in_the_middle", Ramp(200, [](int i) { return i == 100 ? kNaN : static_cast<float>(i); }),
     true},
    // Infinite points break the line; they draw no spikes off the level of the others.
    {"infinities",
     Ramp(200, [](int i) { return i % 50 == 0 ? (i % 100 == 0 ? kInf : -kInf) : 1.0f; }), true,
     1.0f},
    {"nothing_finite", std::vector<std::pair<float, float>>(200, {kNaN, kInf}), false},
    {"no_points", {}, false},
};

class AwkwardGraphs : public ::testing::TestWithParam<AwkwardData> {};

TEST_P(AwkwardGraphs, DrawInsideThePlotAreaOrNotAtAll) {
  const render::Frame frame = GraphFrame(GetParam().points);
  const render::Surface surface = render::RenderDisplay(frame);
  ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  render::Surface scratch = render::MakeRaster(1, 1);
  render::Context cr = render::MakeContext(scratch);
  const render::GraphLayout layout = render::LayOutGraphs(cr.get(), frame).at(0);
  const render::Rect& area = layout.plotArea;
  int inside = 0, outside = 0, offLevel = 0;
  for (int y = 0; y < static_cast<int>(kSize); ++y) {
    for (int x = 0; x < static_cast<int>(kSize); ++x) {
      if (!IsCurve(PixelAt(surface, x, y))) continue;
      const bool in = x >= std::floor(area.left) && x <= std::ceil(area.right) &&
                      y >= std::floor(area.top) && y <= std::ceil(area.bottom);
      (in ? inside : outside) += 1;
      if (GetParam().flatAt) {
        const double level = area.bottom - layout.y.Fraction(*GetParam().flatAt) * area.Height();
        if (std::fabs(y - level) > 3.0) ++offLevel;
      }
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(offLevel, 0);
  if (GetParam().drawsACurve) {
    EXPECT_GT(inside, 0);
  } else {
    EXPECT_EQ(inside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Raster, AwkwardGraphs, ::testing::ValuesIn(kAwkwardData), CaseName());

TEST(RasterText, StandsWithItsTopLeftCornerAtThePositionGiven) {
  render::Frame frame;
  frame.width = kSize;
  frame.height = kSize;
  frame.texts.push_back({40, 100, 0x00FF00, "MMMM"});  // green, a block of ink
  const render::Surface surface = render::RenderDisplay(frame);
  int top = kSize, left = kSize, bottom = -1;
  for (int y = 0; y < static_cast<int>(kSize); ++y) {
    for (int x = 0; x < static_cast<int>(kSize); ++x) {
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

TEST(RasterText, TheMonospaceFontIsInstalled) {
  EXPECT_EQ(render::ResolvedMonospaceFamily(), render::kMonospaceFamily)
      << "fontconfig substitutes another face: fonts-dejavu-core is missing";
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
  EXPECT_EQ(render::TextAsUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Raster, TextEncoding, ::testing::ValuesIn(kTexts), CaseName());

}  // namespace
}  // namespace corvane_test
