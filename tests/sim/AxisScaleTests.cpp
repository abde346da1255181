// Auto-range: whatever the data, a finite range of non-zero width that holds every finite value,
// with tick marks on whole steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/render/AxisScale.h"
#include "support/NamedCases.h"

namespace corvane_test {
namespace {

using test_support::CaseName;
using test_support::PrintTo;

using simhost::render::AxisScale;
using simhost::render::FitScale;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct RangeCase {
  const char* name;
  std::vector<float> values;
};

const RangeCase kRanges[] = {
    {"temperatures", {288.15f, 216.65f, 250.0f, 270.65f}},
    {"all_equal", {216.65f, 216.65f, 216.65f}},
    {"all_zero_after_a_clear", std::vector<float>(200, 0.0f)},
    {"tiny_densities", {1.2e-9f, 3.5e-10f, 2.0e-12f}},
    {"negative_and_positive", {-40.0f, 15.0f}},
    {"all_equal_negative", {-3.0f, -3.0f}},
    {"nan_among_values", {kNaN, 1.0f, 2.0f, kNaN}},
    {"infinities_among_values", {-kInf, 5.0f, kInf, 7.0f}},
    {"nothing_finite", {kNaN, kInf, -kInf}},
    {"no_values", {}},
    {"largest_floats", {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}},
};

class AutoRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AutoRange, IsFiniteWideAndHoldsEveryFiniteValueOnTickSteps) {
  const AxisScale scale = FitScale(GetParam().values, 5);
  ASSERT_TRUE(std::isfinite(scale.min) && std::isfinite(scale.max) && std::isfinite(scale.step));
  EXPECT_LT(scale.min, scale.max);
  EXPECT_GT(scale.step, 0.0);
  for (float v : GetParam().values) {
    if (!std::isfinite(v)) continue;
    EXPECT_LE(scale.min, v);
    EXPECT_GE(scale.max, v);
  }
  const std::vector<double> ticks = scale.Ticks();
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_LE(ticks.size(), 12u) << "about five intervals were asked for";
  EXPECT_DOUBLE_EQ(ticks.front(), scale.min);
  EXPECT_NEAR(ticks.back(), scale.max, scale.step * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Scale, AutoRange, ::testing::ValuesIn(kRanges), CaseName());

TEST(AutoRangeSteps, AreOneTwoOrFiveTimesAPowerOfTen) {
  const AxisScale scale = FitScale(std::vector<float>{216.65f, 288.15f}, 4);
  EXPECT_DOUBLE_EQ(scale.step, 20.0);
  EXPECT_DOUBLE_EQ(scale.min, 200.0);
  EXPECT_DOUBLE_EQ(scale.max, 300.0);
}

struct LabelCase {
  const char* name;
  double value;
  const char* label;
};

const LabelCase kLabels[] = {
    {"zero", 0.0, "0"},
    {"whole", 250.0, "250"},
    {"thousands_in_digits", 25000.0, "25000"},
    {"large_in_e_notation", 150000.0, "1.5e+05"},
    {"small_fraction_in_digits", 0.0025, "0.0025"},
    {"tiny_in_e_notation", 2e-5, "2e-05"},
    {"negative", -40.0, "-40"},
};

class TickLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TickLabels, StayShort) {
  EXPECT_EQ(simhost::render::TickLabel(GetParam().value), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Scale, TickLabels, ::testing::ValuesIn(kLabels), CaseName());

}  // namespace
}  // namespace corvane_test
