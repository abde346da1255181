// The stand-in's copy of the released host's graph arithmetic, against the ranges measured on the
// host's own code: those its tick loops finish, and those on which it hangs for good.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "simhost/GraphArithmetic.h"
#include "support/NamedCases.h"

namespace corvane_test {

using test_support::CaseName;
using test_support::PrintTo;

struct RangeCase {
  const char* name;
  std::vector<float> values;  // what SetAutoRange finds in the plot
  bool hangs;
};

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNextUp = std::nextafter(288.15f, 1000.0f);

const RangeCase kRanges[] = {
    {"temperatures_one_float_spacing_apart", {288.15f, kNextUp, 288.15f}, true},
    {"temperatures_two_thousandths_apart", {288.15f, 288.152f}, false},
    {"pressures_three_hundredths_apart", {101325.0f, 101325.03f}, true},
    {"pressures_five_hundredths_apart", {101325.0f, 101325.05f}, false},
    {"identical_pressures_of_venus", {9.2e6f, 9.2e6f, 9.2e6f}, true},
    {"identical_pressures_widened_to_a_few_spacings", {9200001.0f, 9200001.0f}, true},
    {"identical_below_two_to_the_23", {101325.0f, 101325.0f}, false},
    {"all_zero", {0.0f, 0.0f}, false},
    {"one_infinity", {1.0f, kInf, 2.0f}, true},
    {"extremes_beyond_1_7e38", {-3e38f, 3e38f}, true},
    {"half_the_float_range", {-1.7e38f, 1.7e38f}, false},
    {"nan_first", {std::nanf(""), 1.0f, 2.0f}, false},
    {"an_ordinary_profile", {0.0f, 12.5f, 80.25f, 150.0f}, false},
    {"tiny_densities", {1e-9f, 3e-9f}, false},
};

class HostGraphArithmetic : public ::testing::TestWithParam<RangeCase> {};

TEST_P(HostGraphArithmetic, FinishesOrHangsAsTheHostDoes) {
  const RangeCase& c = GetParam();
  const std::span<const float> plot(c.values);
  const simhost::DataRange range = simhost::AutoRangeOf(plot);
  simhost::AxisTicks ticks;
  std::optional<std::string> endless = simhost::ComputeTicks(range.min, range.max, ticks);
  if (!endless) endless = simhost::CheckTickLoops(ticks);
  EXPECT_EQ(endless.has_value(), c.hangs) << (endless ? *endless : "every loop ends");
}

INSTANTIATE_TEST_SUITE_P(Ranges, HostGraphArithmetic, ::testing::ValuesIn(kRanges), CaseName());

TEST(HostGraphArithmetic, TicksOfAnOrdinaryRange) {
  simhost::AxisTicks ticks;
  ASSERT_FALSE(simhost::ComputeTicks(0.0f, 150.0f, ticks));
  EXPECT_FLOAT_EQ(ticks.dtick, 100.0f) << "150 brought to 1.5 by 0.01";
  EXPECT_EQ(ticks.minorTicks, 10) << "a range below 2 after scaling";
  EXPECT_FLOAT_EQ(ticks.tickmin, 0.0f);
  ASSERT_FALSE(simhost::ComputeTicks(-3.0f, 4.0f, ticks));
  EXPECT_FLOAT_EQ(ticks.dtick, 1.0f);
  EXPECT_EQ(ticks.minorTicks, 2);
  EXPECT_FLOAT_EQ(ticks.tickmin, -3.0f);
}

TEST(HostGraphArithmetic, EqualValuesAreWidenedByHalfAUnit) {
  const std::vector<float> values = {5.0f, 5.0f};
  const std::span<const float> plot(values);
  const simhost::DataRange range = simhost::AutoRangeOf(plot);
  EXPECT_EQ(range.min, 4.5f);
  EXPECT_EQ(range.max, 5.5f);
}

}  // namespace
}  // namespace corvane_test
