// The stand-in's copy of the released host's graph arithmetic, against the ranges measured on the
// host's own code (those its loops finish, and those on which it hangs for good, in the loop it
// hangs in), and against the host's loops run literally, turn by turn, on random ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "simhost/GraphArithmetic.h"
#include "support/NamedCases.h"

namespace corvane_test {

using test_support::CaseName;
using test_support::PrintTo;

struct RangeCase {
  const char* name;
  std::vector<float> values;  // what SetAutoRange finds in the plot, in array order
  const char* hangsIn;        // the loop the host never leaves, or null where it finishes
};

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNextUp = std::nextafter(288.15f, 1000.0f);

const RangeCase kRanges[] = {
    {"temperatures_one_float_spacing_apart", {288.15f, kNextUp, 288.15f}, "major ticks"},
    {"temperatures_two_thousandths_apart", {288.15f, 288.152f}, nullptr},
    {"pressures_three_hundredths_apart", {101325.0f, 101325.03f}, "ticks"},
    {"pressures_five_hundredths_apart", {101325.0f, 101325.05f}, nullptr},
    {"identical_pressures_of_venus", {9.2e6f, 9.2e6f, 9.2e6f}, "scale loop multiplies"},
    {"identical_pressures_widened_to_a_few_spacings", {9200001.0f, 9200001.0f}, "ticks"},
    {"identical_below_two_to_the_23", {101325.0f, 101325.0f}, nullptr},
    {"all_zero", {0.0f, 0.0f}, nullptr},
    {"one_infinity", {1.0f, kInf, 2.0f}, "scale loop divides"},
    {"minus_infinity", {1.0f, -kInf, 2.0f}, "scale loop divides"},
    {"extremes_beyond_1_7e38", {-3e38f, 3e38f}, "scale loop divides"},
    {"half_the_float_range", {-1.7e38f, 1.7e38f}, nullptr},
    {"nan_first", {std::nanf(""), 1.0f, 2.0f}, nullptr},
    {"nan_elsewhere_is_skipped", {288.15f, std::nanf(""), kNextUp}, "major ticks"},
    {"an_ordinary_profile", {0.0f, 12.5f, 80.25f, 150.0f}, nullptr},
    {"tiny_densities", {1e-9f, 3e-9f}, nullptr},
    // The downward minor loop starts at tickmin = -16 = min, and f > min ends it at once.
    {"from_minus_16_a_few_spacings_up", {-16.0f, -15.999994f}, nullptr},
    // The range scales to dr >= 8: no minor ticks, so no minor loop runs.
    {"from_minus_2_with_no_minor_ticks", {-2.0f, -0x1.fffff2p+0f}, nullptr},
    {"just_above_minus_32", {-32.000004f, -31.99999f}, "minor ticks down"},
    // The upward minor loop reaches max itself, where f < max ends it: f <= max would not.
    {"up_to_two_to_the_28", {0x1.fffffp+27f, 0x1p+28f}, nullptr},
    {"from_minus_1_a_few_spacings_up", {-1.0f, -0x1.fffff2p-1f}, nullptr},
    // 17 spacings apart: the upward minor loop takes 17 turns, each of one float spacing.
    {"densities_at_40_km_17_spacings_apart", {0x1.05dcb8p-8f, 0x1.05dcdap-8f}, nullptr},
    {"densities_at_40_km_one_spacing_apart", {0x1.05dcb8p-8f, 0x1.05dcbap-8f}, "major ticks"},
    // The scale overflows to infinity: tickmin is NaN and every loop ends at once.
    {"denormals_where_the_scale_overflows", {1e-40f, 3e-40f}, nullptr},
    {"a_range_below_1e_38", {1e-39f, 1.5e-39f}, nullptr},
};

std::optional<std::string> AutoRangeHang(const std::vector<float>& values) {
  const simhost::DataRange range = simhost::AutoRangeOf(values);
  simhost::AxisTicks ticks;
  std::optional<std::string> endless = simhost::ComputeTicks(range.min, range.max, ticks);
  if (!endless) endless = simhost::CheckTickLoops(ticks);
  return endless;
}

class HostGraphArithmetic : public ::testing::TestWithParam<RangeCase> {};

TEST_P(HostGraphArithmetic, FinishesOrHangsAsTheHostDoes) {
  const RangeCase& c = GetParam();
  const std::optional<std::string> endless = AutoRangeHang(c.values);
  if (c.hangsIn == nullptr) {
    EXPECT_FALSE(endless.has_value()) << *endless;
  } else {
    ASSERT_TRUE(endless.has_value()) << "every loop ends";
    EXPECT_NE(endless->find(c.hangsIn), std::string::npos) << *endless;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, HostGraphArithmetic, ::testing::ValuesIn(kRanges), CaseName());

TEST(HostGraphArithmetic, TicksOfOrdinaryRanges) {
  simhost::AxisTicks ticks;
  ASSERT_FALSE(simhost::ComputeTicks(0.0f, 150.0f, ticks));
  EXPECT_EQ(ticks.dtick, 1.0f / (1.0f * 0.1f * 0.1f)) << "150 brought to 1.5 by 0.1f twice";
  EXPECT_EQ(ticks.scale, 1.0f * 0.1f * 0.1f);
  EXPECT_EQ(ticks.minorTicks, 10) << "a range below 2 after scaling";
  EXPECT_EQ(ticks.tickmin, 0.0f);
  ASSERT_FALSE(simhost::ComputeTicks(-3.0f, 4.0f, ticks));
  EXPECT_EQ(ticks.dtick, 1.0f);
  EXPECT_EQ(ticks.minorTicks, 2);
  EXPECT_EQ(ticks.tickmin, -3.0f);
  ASSERT_FALSE(simhost::ComputeTicks(0.25f, 0.5f, ticks));
  EXPECT_EQ(ticks.scale, 10.0f);
  EXPECT_EQ(ticks.minorTicks, 5) << "0.25 scaled to 2.5";
  EXPECT_EQ(ticks.tickmin, 3.0f / 10.0f) << "ceil(2.5) / 10";
  ASSERT_FALSE(simhost::ComputeTicks(9200000.0f, 9300000.0f, ticks));
  EXPECT_EQ(ticks.scale, 1.0f * 0.1f * 0.1f * 0.1f * 0.1f) << "100000 brought to 10, not above";
  EXPECT_EQ(ticks.minorTicks, 1) << "10 has no minor ticks";
  EXPECT_EQ(ticks.tickmin, std::ceil(9200000.0f * ticks.scale) / ticks.scale);
}

TEST(HostGraphArithmetic, EqualValuesAreWidenedByHalfAUnit) {
  EXPECT_EQ(simhost::AutoRangeOf(std::vector<float>{5.0f, 5.0f}).min, 4.5f);
  EXPECT_EQ(simhost::AutoRangeOf(std::vector<float>{5.0f, 5.0f}).max, 5.5f);
  const simhost::DataRange venus = simhost::AutoRangeOf(std::vector<float>{9.2e6f, 9.2e6f});
  EXPECT_EQ(venus.min, venus.max) << "+-0.5f rounds back at 2^23 and above";
}

TEST(HostGraphArithmetic, ARangeIsFoundFromElementZeroInArrayOrder) {
  const float nan = std::nanf("");
  const simhost::DataRange nanFirst = simhost::AutoRangeOf(std::vector<float>{nan, 1.0f, 3.0f});
  EXPECT_TRUE(std::isnan(nanFirst.min) && std::isnan(nanFirst.max)) << "every comparison fails";
  const simhost::DataRange nanLater =
      simhost::AutoRangeOf(std::vector<float>{2.0f, nan, 1.0f, 3.0f});
  EXPECT_EQ(nanLater.min, 1.0f);
  EXPECT_EQ(nanLater.max, 3.0f);
  simhost::DataRange twoPlots;
  twoPlots.Add(std::vector<float>{4.0f, 6.0f});
  twoPlots.Add(std::vector<float>{-1.0f, 5.0f});
  EXPECT_EQ(twoPlots.min, -1.0f);
  EXPECT_EQ(twoPlots.max, 6.0f);
}

// The host's code transcribed as it runs: its loops turn by turn, with a count of the turns in
// place of the stand-in's test for a variable that stops moving. A loop that ends takes a few
// dozen turns at most, so one still running after 4096 is one the host never leaves.
bool HostLoopsEnd(float min, float max) {
  constexpr int kNeverEnds = 4096;
  int turns = 0;
  float dr = max - min;
  float scale = 1.0f;
  while (dr <= 1.0f) {
    dr *= 10.0f;
    scale *= 10.0f;
    if (++turns > kNeverEnds) return false;
  }
  while (dr > 10.0f) {
    dr *= 0.1f;
    scale *= 0.1f;
    if (++turns > kNeverEnds) return false;
  }
  const int minor = dr < 2.0f ? 10 : dr < 4.0f ? 5 : dr < 8.0f ? 2 : 1;
  const float dtick = 1.0f / scale;
  const float tickmin = static_cast<float>(std::ceil(min * scale)) / scale;
  turns = 0;
  for (float f = tickmin; f <= max; f += dtick) {
    if (++turns > kNeverEnds) return false;
  }
  if (minor > 1) {
    const float step = dtick / static_cast<float>(minor);
    turns = 0;
    for (float f = tickmin; f > min; f -= step) {
      if (++turns > kNeverEnds) return false;
    }
    turns = 0;
    for (float f = tickmin; f < max; f += step) {
      if (++turns > kNeverEnds) return false;
    }
  }
  return true;
}

// Ranges one to eight float spacings wide, round random floats and round powers of two (just
// above and just below), and random ranges of every width.
TEST(HostGraphArithmetic, AgreesWithTheHostsLoopsRunTurnByTurn) {
  std::mt19937_64 draws(0x0a1b2c3d);
  int hangs = 0;
  int ends = 0;
  for (int n = 0; n < 60000; ++n) {
    float low = 0.0f;
    float high = 0.0f;
    const auto bits = static_cast<std::uint32_t>(draws());
    std::memcpy(&low, &bits, sizeof low);
    if (n % 3 == 1) low = std::ldexp(n % 2 ? 1.0f : -1.0f, static_cast<int>(draws() % 277) - 149);
    if (!std::isfinite(low)) continue;
    for (int k = static_cast<int>(draws() % 5); k > 0; --k) low = std::nextafter(low, -kInf);
    if (n % 3 == 2) {
      const auto other = static_cast<std::uint32_t>(draws());
      std::memcpy(&high, &other, sizeof high);
      if (!(high > low)) std::swap(low, high);
    } else {
      high = low;
      for (int k = 1 + static_cast<int>(draws() % 8); k > 0; --k) high = std::nextafter(high, kInf);
    }
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high)) continue;
    simhost::AxisTicks ticks;
    std::optional<std::string> endless = simhost::ComputeTicks(low, high, ticks);
    if (!endless) endless = simhost::CheckTickLoops(ticks);
    const bool hostEnds = HostLoopsEnd(low, high);
    ASSERT_EQ(!endless.has_value(), hostEnds)
        << "[" << simhost::FloatText(low) << ", " << simhost::FloatText(high)
        << "]: " << endless.value_or("the stand-in says every loop ends");
    ++(hostEnds ? ends : hangs);
  }
  EXPECT_GT(hangs, 1000) << "the ranges reach the host's endless loops";
  EXPECT_GT(ends, 1000) << "and the ranges it finishes";
}

}  // namespace
}  // namespace corvane_test
